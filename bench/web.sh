#!/usr/bin/env bash
# The browser build's figures: the size of zonaklok.wasm and zonaklok.js (as served, and gzipped),
# and the first painted canvas in headless Chromium, from navigation start (the page notes the
# moment it first drew, performance.now(); web_bild.mjs reads it), beside the desktop program's
# first painted window under Xvfb from its start (bench_startzeit), the two taking turns. Prints
# the median and range of each, and of their ratio run by run. Not a test. Usage: bench/web.sh [RUNS]   (default 9). BUILD and WEB_BUILD name the build directories
# (default build and build-web: make build web).
set -euo pipefail
cd "$(dirname "$0")/.."
laeufe=${1:-9}
bau=${BUILD:-build}
web=${WEB_BUILD:-build-web}
for p in "$web/zonaklok.wasm" "$bau/zonaklok" "$bau/bench/bench_startzeit"; do
    [ -e "$p" ] || { echo "web: build $p first (make build web)" >&2; exit 1; }
done
. tests/desktop/xvfb.sh
export TZ=Europe/Berlin
tmp=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; xvfb_aufraeumen; rm -rf "$tmp"' EXIT

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
spanne() { sort -n | awk 'NR == 1 {min = $1} {max = $1} END {print min "–" max}'; }
kb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1024}'; }

roh=$(($(stat -c %s "$web/zonaklok.wasm") + $(stat -c %s "$web/zonaklok.js")))
gz=$(($(gzip -9c "$web/zonaklok.wasm" | wc -c) + $(gzip -9c "$web/zonaklok.js" | wc -c)))
echo "size: zonaklok.wasm + zonaklok.js $(kb $roh) KB, gzipped $(kb $gz) KB (goal: 700 KB, 250 KB)"

python3 -u -m http.server --bind 127.0.0.1 --directory "$web" 0 >"$tmp/server.log" 2>&1 &
server=$!
until port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$tmp/server.log" | head -1) && [ -n "$port" ]; do sleep 0.1; done
xvfb_starten 1024 768
for i in $(seq 1 "$laeufe"); do
    read -r seite eigen < <(node --experimental-websocket bench/web_bild.mjs \
        "http://127.0.0.1:$port/zonaklok.html?layout=768&scale=1")
    nativ=$("$bau/bench/bench_startzeit" 4 4 "$bau/zonaklok" --layout 768 --scale 1)
    echo "$seite" >>"$tmp/seite"
    echo "$eigen" >>"$tmp/eigen"
    echo "$nativ" >>"$tmp/nativ"
    echo "$seite $nativ" | awk '{printf "%.2f\n", $1 / $2}' >>"$tmp/verhaeltnis"
done
zeile() { echo "median $(median <"$1")${2:-} ($(spanne <"$1"))"; }
echo "first painted canvas, headless Chromium ($laeufe runs): $(zeile "$tmp/seite" " ms")"
echo "  of which after the page's HTML arrived: $(zeile "$tmp/eigen" " ms")"
echo "first painted window, desktop under Xvfb ($laeufe runs): $(zeile "$tmp/nativ" " ms")"
echo "page / desktop, run by run: $(zeile "$tmp/verhaeltnis")"
