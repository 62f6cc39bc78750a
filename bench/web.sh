#!/usr/bin/env bash
# The browser build's figures. The site's files, as served and gzipped. Then, side by side in
# headless Chromium, the page beside a plain canvas clock of ten lines (bench/uhr10.html: the time
# drawn onto a canvas each second), each in a fresh browser, the two taking turns, from one local
# web server: the first painted canvas from navigation start (each page notes the moment;
# web_messen.mjs reads it), the part of it after the page's HTML had arrived, and the main
# thread's busy time while the page runs idle (DevTools' TaskDuration, ms per second); and the
# page's first painted canvas beside the desktop program's first painted window under Xvfb from
# its start (bench_startzeit). Prints the median and range of each, and of the ratios run by run.
# Not a test. Usage: bench/web.sh [RUNS [IDLE_SECONDS]]   (default 11 and 20). BUILD and WEB_BUILD
# name the build directories (default build and build-web: make build web).
set -euo pipefail
cd "$(dirname "$0")/.."
laeufe=${1:-11}
leerlauf=${2:-20}
bau=${BUILD:-build}
web=${WEB_BUILD:-build-web}
for p in "$web/site/index.html" "$bau/zonaklok" "$bau/bench/bench_startzeit"; do
    [ -e "$p" ] || { echo "web: build $p first (make build web)" >&2; exit 1; }
done
. tests/desktop/xvfb.sh
. tests/web/webserver.sh
export TZ=Europe/Berlin
tmp_ordner tmp

kb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1024}'; }

echo "the site ($web/site), plain and gzipped (gzip -9):"
roh=0 gz=0
for datei in "$web"/site/*; do
    r=$(stat -c %s "$datei") g=$(gzip -9c "$datei" | wc -c)
    roh=$((roh + r)) gz=$((gz + g))
    printf '  %-36s %8s KB %8s KB\n' "$(basename "$datei")" "$(kb "$r")" "$(kb "$g")"
done
printf '  %-36s %8s KB %8s KB\n' "all" "$(kb $roh)" "$(kb $gz)"

# One server for both pages: the site, and the ten-line clock beside it.
mkdir "$tmp/www"
cp -r "$web/site/." "$tmp/www/"
cp bench/uhr10.html "$tmp/www/"
# The browsers and the server run at a raised priority where the benchmark may set one (as root):
# on a machine shared with other work, the many steps of the page's start would each wait for
# other programs more than the ten-line clock's one does.
vorrang=()
nice -n -10 true 2>/dev/null && vorrang=(nice -n -10)
webserver_starten "$tmp/www" "$tmp/server.log"
seite="http://127.0.0.1:$port/index.html?layout=768&scale=1"
zehn="http://127.0.0.1:$port/uhr10.html"
messen() { "${vorrang[@]}" node --experimental-websocket bench/web_messen.mjs "$1" "$leerlauf"; }
xvfb_starten 1024 768
for i in $(seq 1 "$laeufe"); do
    if ((i % 2)); then
        read -r s_bild s_eigen s_leer < <(messen "$seite")
        read -r z_bild z_eigen z_leer < <(messen "$zehn")
    else
        read -r z_bild z_eigen z_leer < <(messen "$zehn")
        read -r s_bild s_eigen s_leer < <(messen "$seite")
    fi
    nativ=$("$bau/bench/bench_startzeit" 4 4 "$bau/zonaklok" --layout 768 --scale 1)
    echo "$s_bild" >>"$tmp/seite"
    echo "$s_eigen" >>"$tmp/eigen"
    echo "$s_leer" >>"$tmp/seite_leer"
    echo "$z_bild" >>"$tmp/zehn"
    echo "$z_leer" >>"$tmp/zehn_leer"
    echo "$nativ" >>"$tmp/nativ"
    awk -v a="$s_bild" -v b="$z_bild" 'BEGIN {printf "%.2f\n", a / b}' >>"$tmp/bild_verhaeltnis"
    awk -v a="$s_leer" -v b="$z_leer" 'BEGIN {printf "%.2f\n", a / b}' >>"$tmp/leer_verhaeltnis"
    awk -v a="$s_bild" -v b="$nativ" 'BEGIN {printf "%.2f\n", a / b}' >>"$tmp/nativ_verhaeltnis"
done
zeile() { # FILE [UNIT]: the median and range of the figures in FILE, one a line
    awk -v einheit="${2:-}" "$(cat bench/spanne.awk)"'
        { a[NR] = $1 } END { printf "median %s%s (%s–%s)\n", med(a, NR), einheit, lo(a, NR), hi(a, NR) }' "$1"
}
echo "headless Chromium, $laeufe runs, each page in a fresh browser, taking turns:"
echo "  first painted canvas, the page:            $(zeile "$tmp/seite" " ms")"
echo "    of which after the page's HTML arrived:   $(zeile "$tmp/eigen" " ms")"
echo "  first painted canvas, ten-line clock:      $(zeile "$tmp/zehn" " ms")"
echo "  page / ten-line clock, run by run:         $(zeile "$tmp/bild_verhaeltnis")"
echo "  main thread busy, idle ($leerlauf s), the page:   $(zeile "$tmp/seite_leer" " ms/s")"
echo "  main thread busy, idle, ten-line clock:    $(zeile "$tmp/zehn_leer" " ms/s")"
echo "  page / ten-line clock, run by run:         $(zeile "$tmp/leer_verhaeltnis")"
echo "first painted window, desktop under Xvfb:    $(zeile "$tmp/nativ" " ms")"
echo "  page / desktop, run by run:                $(zeile "$tmp/nativ_verhaeltnis")"
