#!/usr/bin/env bash
# The PNG icons in res/icons are their SVG drawings, rendered in their sizes (tools/icons-zeichnen):
# a changed SVG without new PNGs, or a PNG of the wrong size, fails.
set -u
icons=$1
for werkzeug in rsvg-convert compare identify; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug is missing"; exit 77; }
done
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner tmp
fehler=0
# The clock's 32 x 32 icon is its own pixel picture, res/zonaklok.png, not drawn from the SVG.
for name in zonaklok zonaklok-view; do
    groessen="16 32 48 64 128"
    [ "$name" = zonaklok ] && groessen="16 48 64 128"
    for groesse in $groessen; do
        png="$icons/$name-$groesse.png"
        [ "$(identify -format '%wx%h' "$png")" = "${groesse}x$groesse" ] || { echo "FAIL: $png is not ${groesse}x$groesse"; fehler=1; continue; }
        rsvg-convert -w "$groesse" -h "$groesse" "$icons/$name.svg" -o "$tmp/neu.png"
        # Another version of the renderer may smooth edges a little differently.
        anders=$(compare -metric AE -fuzz 8% "$png" "$tmp/neu.png" null: 2>&1)
        [ "${anders%% *}" -le $((groesse * groesse / 100)) ] 2>/dev/null ||
            { echo "FAIL: $png differs from $name.svg in $anders pixels"; fehler=1; }
    done
done
[ $fehler -eq 0 ] && echo "icons: every PNG matches its SVG"
exit $fehler
