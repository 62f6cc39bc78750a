// The page's first painted canvas in ms from navigation start, as the page notes it
// (data-erstes-bild), in a fresh headless Chromium: nothing cached, as for a first visitor. Prints
// it and the part after the page's HTML had arrived (loading the script and the .wasm, compiling,
// starting, painting).
// Usage: node --experimental-websocket bench/web_bild.mjs URL   (bench/web.sh runs it)
import { browserStarten } from "../tests/web/devtools.mjs";

const { senden, warten, wert, ende } = await browserStarten();
await senden("Page.navigate", { url: process.argv[2] });
const bild = Number(await warten(`document.getElementById("bildschirm")?.dataset.erstesBild`, "painted its clock"));
const html = await wert(`performance.getEntriesByType("navigation")[0].responseEnd`);
console.log(bild.toFixed(1), (bild - html).toFixed(1));
ende(0);
