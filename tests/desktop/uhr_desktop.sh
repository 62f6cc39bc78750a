#!/usr/bin/env bash
# The clock in a real window under Xvfb, driven with xdotool, on the four supported screens and
# one larger: place and size, a screenshot, the time running on while the pointer moves, Enter
# and the close button ending the program with status 0, and the screenshot option's picture.
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
. "$(dirname "$0")/xvfb.sh"

# The colour of a pixel of a PNG, as ImageMagick names it (srgb(r,g,b)).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# screen W H, layout, frame x y cx cy (logical, lower-left origin), how to close
pruefe_bildschirm() {
    local breite=$1 hoehe=$2 layout=$3 fx=$4 fy=$5 fcx=$6 fcy=$7 schliessen=$8
    echo "== ${breite}x${hoehe}: layout $layout, $schliessen"
    xvfb_starten "$breite" "$hoehe" || { melde "Xvfb ${breite}x${hoehe}"; return; }
    "$programm" --at "1996-12-27 10:30:00" &
    local pid=$!
    local id
    id=$(fenster_finden "^ *Tarifstruktur .Inland. der Deutschen TELEKOM ab Juli 1996$") || {
        melde "no window on ${breite}x${hoehe}"; kill "$pid"; xvfb_aufraeumen; xvfb_pids=(); return; }
    warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "window not painted on ${breite}x${hoehe}"
    local ccx=$((fcx - 8)) ccy=$((fcy - 28))
    local erwartet="$((fx + 4)) $((hoehe - fy - 4 - ccy)) $ccx $ccy"
    local geometrie
    geometrie=$(fenster_geometrie "$id")
    [ "$geometrie" = "$erwartet" ] || melde "client at '$geometrie', expected '$erwartet'"

    local foto="$artefakte/uhr-${breite}x${hoehe}.png"
    fenster_foto "$id" "$foto"
    [ "$(pixel "$foto" 4 4)" = "srgb(204,204,204)" ] || melde "background at 4,4 is $(pixel "$foto" 4 4)"

    # The time keeps running while the pointer moves over the window.
    local vorher="$artefakte/zeit-vorher.png" nachher="$artefakte/zeit-nachher.png"
    local zeile=$((ccy - 290))
    convert "$foto" -crop "120x24+80+$zeile" +repage "$vorher"
    local i gelaufen=
    for i in $(seq 1 100); do
        xdotool mousemove --window "$id" $((60 + i % 25 * 4)) $((ccy / 2)) >/dev/null 2>&1
        fenster_foto "$id" "$foto.2.png"
        convert "$foto.2.png" -crop "120x24+80+$zeile" +repage "$nachher"
        if [ "$(compare -metric AE "$vorher" "$nachher" null: 2>&1)" != "0" ]; then gelaufen=ja; break; fi
    done
    [ -n "$gelaufen" ] || melde "time did not advance while the pointer moved"
    rm -f "$foto.2.png"

    if [ "$schliessen" = enter ]; then
        xdotool windowfocus --sync "$id" >/dev/null 2>&1
        xdotool key Return
    else
        # "Fenster schließen": the close button's centre; its rectangle depends on the layout.
        local bx bcx
        case $layout in 768) bx=50 bcx=180 ;; 1024) bx=60 bcx=200 ;; *) bx=50 bcx=140 ;; esac
        xdotool mousemove --window "$id" $((bx + bcx / 2)) $((ccy - 12 - 15)) click 1
    fi
    warten_auf "$pid"
    local status=$?
    [ "$status" -eq 0 ] || melde "exit status $status after $schliessen on ${breite}x${hoehe}"
    xvfb_aufraeumen
    xvfb_pids=()
}

pruefe_bildschirm 640 480 480 103 60 434 360 enter
pruefe_bildschirm 800 600 600 183 120 434 360 knopf
pruefe_bildschirm 1024 768 768 253 201 518 366 enter
pruefe_bildschirm 1280 1024 1024 340 325 600 374 knopf
pruefe_bildschirm 1920 1080 1024 660 353 600 374 enter

# --scale 4 on 640x480 would put the frame far off the screen: the clock takes the largest scale
# at which it fits, 1, and says so in one line.
xvfb_starten 640 480 || melde "Xvfb for --scale 4"
"$programm" --scale 4 --at "1996-12-27 10:30:00" 2>"$artefakte/skala4.err" &
pid=$!
if id=$(fenster_finden "Tarifstruktur"); then
    warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "window not painted at --scale 4"
    geometrie=$(fenster_geometrie "$id")
    [ "$geometrie" = "107 84 426 332" ] || melde "--scale 4 on 640x480: client at '$geometrie', expected '107 84 426 332'"
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    xdotool key Return
    warten_auf "$pid" || melde "--scale 4: exit status $?"
    grep -qx "zonaklok: the window does not fit the screen at --scale 4; using scale 1" "$artefakte/skala4.err" ||
        { melde "--scale 4 on 640x480 gave no note"; cat "$artefakte/skala4.err"; }
else
    melde "no window at --scale 4 on 640x480"
    kill "$pid"
fi
xvfb_aufraeumen
xvfb_pids=()

# The screenshot option shows what the window shows at the same moment (the time row aside,
# since the window's clock has run on meanwhile).
xvfb_starten 1024 768 || melde "Xvfb for the comparison"
"$programm" --at "1996-12-27 10:30:00" &
pid=$!
if id=$(fenster_finden "Tarifstruktur"); then
    warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "window not painted for the comparison"
    fenster_foto "$id" "$artefakte/fenster-768.png"
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    xdotool key Return
    warten_auf "$pid" >/dev/null
    "$programm" --screenshot "$artefakte/bildschirmfoto-768.png" --at "1996-12-27 10:30:00" --layout 768 ||
        melde "--screenshot failed"
    ccy=$((366 - 28))
    for bild in fenster-768 bildschirmfoto-768; do
        convert "$artefakte/$bild.png" -fill black -draw "rectangle 90,$((ccy - 290)) 300,$((ccy - 262))" \
            "$artefakte/$bild-ohne-zeit.png"
    done
    unterschied=$(compare -metric AE "$artefakte/fenster-768-ohne-zeit.png" \
        "$artefakte/bildschirmfoto-768-ohne-zeit.png" null: 2>&1)
    [ "$unterschied" = "0" ] || melde "--screenshot differs from the window in $unterschied pixels"
else
    melde "no window for the comparison"
    kill "$pid"
fi
xvfb_aufraeumen

[ $fehler -eq 0 ] && echo "desktop: all checks pass"
exit $fehler
