// The page as it fails, in one headless Chromium: for each case the page says in one line why the
// clock cannot start and what to do (body's data-fehler names the kind), in English and, for a
// German reader, in German; with JavaScript off its <noscript> line is shown.
// Usage: node --experimental-websocket site_fehler.mjs BASE_URL FILE_URL JS WASM SCHRIFT DIR
//   BASE_URL serves ohne-wasm/, kaputt/, ohne-js/, ohne-schrift/ and ganz/ (the site without its
//   .wasm, with a damaged one, without its script, without the glyphs SCHRIFT of scale 1, whole);
//   FILE_URL is the whole site's index.html as a file. A picture of each page goes into DIR
//   (fall-N.png, ohne-javascript.png), to be looked at.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { browserStarten, kFrist } from "./devtools.mjs";

const [basis, datei, js, wasm, schrift, bilder] = process.argv.slice(2);
const { senden, wert, warten, ende } = await browserStarten();
setTimeout(() => ende(1, "the browser test did not finish"), 12 * kFrist).unref();
await senden("Page.enable"); // scripts to run before a page's own need it
let fehler = 0;
const foto = async (name) => {
  const { data } = await senden("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(bilder, name), Buffer.from(data, "base64"));
};
const falsch = (text) => {
  console.log(text);
  fehler = 1;
};

// url, the kind, the words the line must hold, the reader's language, what to do before.
const faelle = [
  [`${basis}/ohne-wasm/index.html`, "fehlt", [wasm, "HTTP 404", "reload"], "en"],
  [`${basis}/ohne-wasm/index.html`, "fehlt", [wasm, "HTTP 404", "neu"], "de"],
  [`${basis}/kaputt/index.html`, "kaputt", [wasm, "damaged", "Reload"], "en"],
  [`${basis}/ohne-js/index.html`, "fehlt", [js, "cannot be loaded", "reload"], "en"],
  [`${basis}/ohne-schrift/index.html?scale=1`, "fehlt", [schrift, "HTTP 404"], "en"],
  [`${basis}/ganz/index.html`, "alt", ["WebAssembly", "newer browser"], "en", "delete window.WebAssembly;"],
  [datei, "datei", ["file://", "python3 -m http.server", "http://localhost:8000/"], "en"],
  [datei, "datei", ["file://", "HTTP bereit"], "de"],
];
for (const [nummer, [url, art, woerter, sprache, vorher]] of faelle.entries()) {
  await senden("Network.setUserAgentOverride", {
    userAgent: await wert("navigator.userAgent"),
    acceptLanguage: sprache === "de" ? "de-DE" : "en-US",
  });
  const skript = vorher && (await senden("Page.addScriptToEvaluateOnNewDocument", { source: vorher }));
  // The page before is marked: what is read comes from the new one.
  await wert("window.zkVorher = true");
  await senden("Page.navigate", { url });
  const gesagt = await warten(`!window.zkVorher && document.body && document.body.dataset.fehler`,
    `said why (${url}, ${sprache})`);
  const zeile = await wert(`document.getElementById("zeile").textContent`);
  if (gesagt !== art) falsch(`${url} (${sprache}): the page says "${gesagt}", not "${art}": ${zeile}`);
  for (const wort of woerter)
    if (!zeile.includes(wort)) falsch(`${url} (${sprache}): the line lacks "${wort}": ${zeile}`);
  if (await wert(`document.querySelectorAll("canvas").length`)) falsch(`${url}: a canvas is shown`);
  await foto(`fall-${nummer + 1}-${art}-${sprache}.png`);
  if (skript) await senden("Page.removeScriptToEvaluateOnNewDocument", { identifier: skript.identifier });
}

// JavaScript off: the <noscript> line is read as markup and laid out.
await senden("Emulation.setScriptExecutionDisabled", { value: true });
await senden("Page.navigate", { url: `${basis}/ganz/index.html` });
await senden("DOM.enable");
for (let bis = Date.now() + kFrist; ; ) {
  const { root } = await senden("DOM.getDocument", { depth: -1 });
  const { nodeId } = await senden("DOM.querySelector", { nodeId: root.nodeId, selector: "noscript > p" });
  if (nodeId) {
    const { model } = await senden("DOM.getBoxModel", { nodeId }).catch(() => ({ model: null }));
    if (!model || model.width === 0 || model.height === 0) falsch("with JavaScript off, the <noscript> line is not shown");
    const { outerHTML } = await senden("DOM.getOuterHTML", { nodeId });
    if (!/JavaScript/.test(outerHTML)) falsch(`the <noscript> line does not name JavaScript: ${outerHTML}`);
    await foto("ohne-javascript.png");
    break;
  }
  if (Date.now() > bis) {
    falsch("with JavaScript off, the page has no <noscript> line");
    break;
  }
  await new Promise((r) => setTimeout(r, 50));
}
ende(fehler);
