// The page's first painted canvas in ms from navigation start, as the page notes it
// (data-erstes-bild), in a fresh headless Chromium: nothing cached, as for a first visitor.
// Usage: node --experimental-websocket bench/web_bild.mjs URL   (bench/web.sh runs it)
import { browserStarten } from "../tests/web/devtools.mjs";

const { senden, warten, ende } = await browserStarten();
await senden("Page.navigate", { url: process.argv[2] });
console.log(await warten(`document.getElementById("bildschirm")?.dataset.erstesBild`, "painted its clock"));
ende(0);
