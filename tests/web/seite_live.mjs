// The live page in one headless Chromium, driven over its DevTools protocol: the clock ticks (two
// pictures of its canvas, the second taken once it has changed), F1 opens the help book's page,
// F2 the call meter beside it, and after a click on the clock Enter stops it and the page says
// so; an invalid parameter is said in one line and the clock runs live. Every step waits for its
// condition (at most kFrist ms). Writes the two pictures as live1.png and live2.png into DIR.
// Usage: node --experimental-websocket seite_live.mjs BASE_URL DIR   (Chromium on PATH)
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { browserStarten, kFrist } from "./devtools.mjs";

const [basis, ziel] = process.argv.slice(2);
const { senden, wert, warten, ziele, ende } = await browserStarten();
setTimeout(() => ende(1, "the browser test did not finish"), 6 * kFrist).unref();

async function oeffnen(abfrage) {
  await senden("Page.navigate", { url: `${basis}/index.html${abfrage}` });
  await warten(`document.readyState === "complete" && !!document.getElementById("uhr")`, `showed the clock (${abfrage})`);
}

async function taste(key, code, vk) {
  for (const type of ["rawKeyDown", "keyUp"])
    await senden("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: vk });
}

const bild = `document.getElementById("uhr").toDataURL("image/png")`;
const png = (daten) => Buffer.from(daten.slice(daten.indexOf(",") + 1), "base64");
let fehler = 0;

// It ticks: the second picture is the first that differs.
await oeffnen("?layout=480&scale=1");
const erstes = await wert(bild);
const zweites = await warten(`(() => { const b = ${bild}; return b !== ${JSON.stringify(erstes)} && b; })()`,
  "ticked");
// What the canvas shows after its changed parts were copied is the clock's whole picture.
const wieGanz = await wert(`(() => {
  const c = document.getElementById("uhr");
  const gezeigt = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  const mass = Module._malloc(40), zeiger = Module._malloc(4);
  let gleich = false;
  for (let i = 0; i < Module._zk_rahmen_anzahl(); ++i) {
    if (!Module._zk_rahmen_bild(i, 2, mass, zeiger) || Module.HEAP32[(mass >> 2) + 4] !== Module._zk_uhr_rahmen()) continue;
    const p = Module.HEAP32[zeiger >> 2] >>> 0;
    const ganz = Module.HEAPU8.subarray(p, p + gezeigt.length);
    gleich = ganz.every((wert, k) => wert === gezeigt[k]);
  }
  Module._free(zeiger);
  Module._free(mass);
  return gleich;
})()`);
if (!wieGanz) {
  console.log("after a tick the clock's canvas is not the clock's whole picture");
  fehler = 1;
}
writeFileSync(join(ziel, "live1.png"), png(erstes));
writeFileSync(join(ziel, "live2.png"), png(zweites));

// F1: the help book's page, in the browser's language, loaded (its title, not an error's).
await taste("F1", "F1", 112);
const hilfeBis = Date.now() + kFrist;
for (;;) {
  if ((await ziele()).some((z) => /\/hilfe(\.en)?\.html$/.test(z.url) && /^Zonaklok/.test(z.title))) break;
  if (Date.now() > hilfeBis) { console.log("F1 opened no help page"); fehler = 1; break; }
  await new Promise((r) => setTimeout(r, 50));
}

// F2: the meter beside the clock.
await taste("F2", "F2", 113);
await warten(`document.querySelectorAll("#bildschirm canvas").length === 2`, "opened the call meter on F2");

// A click on the clock's own face (not a button) gives it the keyboard back.
const [kx, ky] = await wert(`(() => { const r = document.getElementById("uhr").getBoundingClientRect();
  return [r.left + 3, r.top + 3]; })()`);
for (const type of ["mousePressed", "mouseReleased"])
  await senden("Input.dispatchMouseEvent", { type, x: kx, y: ky, button: "left", clickCount: 1 });

// Enter: the clock stops and the page says so; its windows are gone.
await taste("Enter", "Enter", 13);
await warten(`document.body.dataset.angehalten === "1" && /angehalten/.test(document.getElementById("zeile").textContent)`,
  "stopped on Enter");
if (await wert(`document.querySelectorAll("#bildschirm canvas").length`) !== 0) {
  console.log("the stopped clock's windows are still shown");
  fehler = 1;
}

// An invalid parameter: one line naming it, and the clock runs live.
for (const [abfrage, name] of [["?layout=999&stand=1", "--layout"], ["?farbe=rot", "farbe"], ["?zone=mond", "mond"]]) {
  await oeffnen(abfrage);
  const zeile = await wert(`document.getElementById("zeile").textContent`);
  if (!zeile.includes(name) || zeile.includes("\n")) {
    console.log(`${abfrage}: the line does not name ${name} alone: ${JSON.stringify(zeile)}`);
    fehler = 1;
  }
  const vorher = await wert(bild);
  await warten(`${bild} !== ${JSON.stringify(vorher)}`, `ran live after ${abfrage}`);
}
ende(fehler);
