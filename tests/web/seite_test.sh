#!/usr/bin/env bash
# The page in headless Chromium, the browser in New York time, against the desktop program's
# screenshots in German time: a standing page (stand=1) for a few layouts, scales and moments,
# its clock's canvas pixel for pixel, and the call meter's and week overview's; a live page ticks,
# two pictures a few seconds apart differing where the time is written and nowhere else.
# Usage: seite_test.sh ZONAKLOK WEB_BUILD_DIR
set -u
zonaklok=$1 web=$2
if [[ ! -f $web/site/index.html ]] || ! command -v chromium >/dev/null; then
    echo "no browser build or no Chromium: skipped"
    exit 77
fi
. "$(dirname "$0")/../desktop/pruefung.sh"
. "$(dirname "$0")/webserver.sh"
tmp_ordner tmp

# A local web server on a free port: a browser loads no .wasm from file://.
webserver_starten "$web/site" "$tmp/server.log" || exit 1

browser() { # ARGS... : headless Chromium in New York time
    TZ=America/New_York timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --force-device-scale-factor=1 --user-data-dir="$tmp/profil" "$@" 2>/dev/null
}

# The PNG of the canvas with id (or the last canvas for "letzte") of a standing page, into datei.
leinwand() { # QUERY ID DATEI
    browser --virtual-time-budget=10000 --dump-dom "http://127.0.0.1:$port/index.html?$1&stand=1" >"$tmp/dom.html"
    python3 - "$tmp/dom.html" "$2" "$3" <<'PY'
import base64, re, sys
dom, wer, ziel = sys.argv[1:]
bilder = re.findall(r'<canvas id="([^"]*)"[^>]*data-png="data:image/png;base64,([^"]*)"', open(dom).read())
if not bilder: sys.exit("no canvas with a picture")
bild = bilder[-1][1] if wer == "letzte" else dict(bilder).get(wer)
if bild is None: sys.exit("no canvas " + wer)
open(ziel, "wb").write(base64.b64decode(bild))
PY
}

gleich() { # A B NAME: the pictures' pixels agree
    local unterschiede
    unterschiede=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    if [[ $unterschiede != 0 ]]; then
        echo "$3: $unterschiede pixels differ"
        cp "$1" "${ZK_WEB_BILDER:-$tmp}/$(tr ' :' '__' <<<"$3")-seite.png" 2>/dev/null
        fehler=1
    fi
}

# The desktop program as a German user in German time has it.
deutsch() { TZ=Europe/Berlin LANGUAGE=de LC_ALL=C.UTF-8 "$@"; }

url() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$1"; }

fehler=0
# layout, scale, moment: the autumn change of 1995, the Christmas days, a long weekend's night.
faelle=("1024 1 1995-09-24 02:30:00" "768 2 1996-12-27 18:00:00" "600 1 2038-01-19 04:14:08"
        "480 3 1996-05-27 23:59:59")
for fall in "${faelle[@]}"; do
    read -r layout skala datum zeit <<<"$fall"
    at="$datum $zeit"
    deutsch "$zonaklok" --screenshot "$tmp/nativ.png" --at "$at" --layout "$layout" --scale "$skala" ||
        { echo "the desktop program failed at $at"; exit 1; }
    leinwand "at=$(url "$at")&layout=$layout&scale=$skala" uhr "$tmp/seite.png" || { fehler=1; continue; }
    gleich "$tmp/seite.png" "$tmp/nativ.png" "clock $layout $skala $at"
done
for fenster in meter week; do
    at="1996-10-27 02:30:00"
    deutsch "$zonaklok" --$fenster --screenshot "$tmp/nativ.png" --at "$at" --scale 1 ||
        { echo "the desktop program failed: --$fenster"; exit 1; }
    leinwand "at=$(url "$at")&layout=768&scale=1&$fenster=1" letzte "$tmp/seite.png" || { fehler=1; continue; }
    gleich "$tmp/seite.png" "$tmp/nativ.png" "$fenster $at"
done

# A live page in one browser (seite_live.mjs): it ticks, F2, F1 and Enter do their part, an invalid
# parameter is said. Its two pictures differ, and only inside the box where the desktop's clock
# differs between two moments of one tariff period: the time. Once more should the two fall on
# either side of a change of tariff period or day, where more changes by right.
deutsch "$zonaklok" --screenshot "$tmp/a.png" --at "1996-07-01 12:00:00" --layout 480 --scale 1
deutsch "$zonaklok" --screenshot "$tmp/b.png" --at "1996-07-01 17:59:59" --layout 480 --scale 1
kasten() { compare "$1" "$2" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null |
    convert - -trim -format '%X %Y %w %h' info: | tr -d '+'; }
read -r kx ky kb kh <<<"$(kasten "$tmp/a.png" "$tmp/b.png")"
for versuch in 1 2; do
    rm -f "$tmp"/live?.png
    TZ=America/New_York node --experimental-websocket "$(dirname "$0")/seite_live.mjs" "http://127.0.0.1:$port" \
        "$tmp" || { fehler=1; break; }
    read -r x y b h <<<"$(kasten "$tmp/live1.png" "$tmp/live2.png")"
    ((x >= kx && y >= ky && x + b <= kx + kb && y + h <= ky + kh)) && break
    echo "the live page changed outside the time: ${b}x$h+$x+$y, the time's box ${kb}x$kh+$kx+$ky"
    cp "$tmp"/live?.png "${ZK_WEB_BILDER:-$tmp}/" 2>/dev/null
    ((versuch == 2)) && fehler=1
done
exit $fehler
