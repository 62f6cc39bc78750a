// Headless Chromium driven over its DevTools protocol, for the page's tests and its benchmark:
// one browser with a fresh profile, its first page's connection, and waiting for a condition.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";

export const kFrist = 15000; // ms a condition may take

// Starts the browser (TZ and the rest of the environment as the caller's). Resolves to:
//  senden(method, params)  a protocol command's result (throws its error)
//  wert(ausdruck)          the value of a JavaScript expression in the page
//  warten(ausdruck, was)   polls until the expression is truthy and returns its value; after
//                          kFrist ms the run ends, failing with "the page never <was>"
//  ziele()                 the browser's targets (pages, with their url)
//  ende(code, text)        says text, ends the browser and its profile, exits with code
export async function browserStarten() {
  const profil = mkdtempSync(join(tmpdir(), "zk-chromium-"));
  const browser = spawn("chromium", ["--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
    "--force-device-scale-factor=1", "--remote-debugging-port=0", `--user-data-dir=${profil}`, "about:blank"],
    { stdio: ["ignore", "ignore", "pipe"], detached: true });
  // The browser and its helper processes (a group of their own) are gone before the profile goes;
  // a helper still writing into it only leaves the directory behind, never fails the run.
  const ende = (code, text) => {
    if (text) console.log(text);
    const aufraeumen = () => {
      try {
        process.kill(-browser.pid, "SIGKILL");
      } catch {
        // the group is gone already
      }
      try {
        rmSync(profil, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (fehler) {
        console.error(`note: the browser's profile ${profil} stays: ${fehler.code}`);
      }
      process.exit(code);
    };
    if (browser.exitCode !== null || browser.signalCode !== null) return aufraeumen();
    browser.on("exit", aufraeumen);
    try {
      process.kill(-browser.pid, "SIGTERM");
    } catch {
      aufraeumen();
    }
  };
  const adresse = await new Promise((fertig) => {
    let puffer = "";
    browser.stderr.on("data", (d) => {
      puffer += d;
      const m = puffer.match(/DevTools listening on (ws:\S+)/);
      if (m) fertig(m[1]);
    });
  });
  const port = new URL(adresse).port;
  const ziele = async () => (await fetch(`http://127.0.0.1:${port}/json/list`)).json();

  const seite = (await ziele()).find((z) => z.type === "page");
  const ws = new WebSocket(seite.webSocketDebuggerUrl);
  await new Promise((fertig) => ws.addEventListener("open", fertig));
  let nummer = 0;
  const offen = new Map();
  ws.addEventListener("message", (e) => {
    const nachricht = JSON.parse(e.data);
    const antwort = offen.get(nachricht.id);
    if (!antwort) return;
    offen.delete(nachricht.id);
    nachricht.error ? antwort.nein(new Error(JSON.stringify(nachricht.error))) : antwort.ja(nachricht.result);
  });
  const senden = (method, params = {}) => new Promise((ja, nein) => {
    offen.set(++nummer, { ja, nein });
    ws.send(JSON.stringify({ id: nummer, method, params }));
  });
  const wert = async (ausdruck) =>
    (await senden("Runtime.evaluate", { expression: ausdruck, returnByValue: true })).result.value;
  const warten = async (ausdruck, was) => {
    const bis = Date.now() + kFrist;
    for (;;) {
      const v = await wert(ausdruck);
      if (v) return v;
      if (Date.now() > bis) return ende(1, `the page never ${was}`), new Promise(() => {}); // ends here
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  return { senden, wert, warten, ziele, ende };
}
