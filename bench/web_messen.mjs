// One page in a fresh headless Chromium, as for a first visitor (nothing cached): its first painted
// canvas in ms from navigation start (the page notes the moment, data-erstes-bild on any element),
// the part of it after the page's HTML had arrived, and its main thread's busy time while it runs
// idle for SEKUNDEN seconds after that (DevTools' TaskDuration), in ms per second.
// Usage: node --experimental-websocket bench/web_messen.mjs URL SEKUNDEN   (bench/web.sh runs it)
import { browserStarten } from "../tests/web/devtools.mjs";

const [url, sekunden] = [process.argv[2], Number(process.argv[3] ?? 20)];
const { senden, warten, wert, ende } = await browserStarten();
await senden("Performance.enable", { timeDomain: "threadTicks" });
await senden("Page.navigate", { url });
const bild = Number(await warten(`document.querySelector("[data-erstes-bild]")?.dataset.erstesBild`, "painted"));
const html = await wert(`performance.getEntriesByType("navigation")[0].responseEnd`);
const taskzeit = async () => (await senden("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
// The start's work is over once the page has painted and a second has passed.
await new Promise((r) => setTimeout(r, 1500));
const vorher = await taskzeit();
await new Promise((r) => setTimeout(r, sekunden * 1000));
const nachher = await taskzeit();
console.log(bild.toFixed(1), (bild - html).toFixed(1), (((nachher - vorher) * 1000) / sekunden).toFixed(3));
ende(0);
