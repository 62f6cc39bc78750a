#!/usr/bin/env bash
# The window system's demo in a real X11 window under Xvfb, driven with xdotool: title, place and
# size, icon, a screenshot showing button and text, the time running on, and the button, the Enter
# key and the window manager's close request each ending the program with status 0.
set -u
. "$(dirname "$0")/../desktop/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
schliessen=$3
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
. "$(dirname "$0")/../desktop/xvfb.sh"
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
titel="Zonaklok Fensterdemo"

xvfb_starten 1024 768 || exit 1

# Starts the demo and sets pid and id.
starten() {
    "$programm" "$@" &
    pid=$!
    id=$(fenster_finden "$titel") || { melde "no window"; kill "$pid"; exit 1; }
    warten_auf_farbe "$id" 5 5 "srgb(204,204,204)" || melde "window not painted"
}

# The frame of 434 x 360 is centred; the window shows its client, inside border and title bar.
starten
geometrie=$(fenster_geometrie "$id")
[ "$geometrie" = "299 228 426 332" ] || melde "client at '$geometrie', expected '299 228 426 332'"
xprop -id "$id" _NET_WM_ICON | grep -q "Icon (32 x 32)" || melde "no 32x32 icon"
foto="$artefakte/fensterdemo.png"
fenster_foto "$id" "$foto"
[ "$(pixel "$foto" 5 5)" = "srgb(204,204,204)" ] || melde "background is $(pixel "$foto" 5 5)"
# The button "Fenster schließen" at 50, 12 (140 x 30): black edge, white top-left bevel.
[ "$(pixel "$foto" 50 319)" = "srgb(0,0,0)" ] || melde "button edge is $(pixel "$foto" 50 319)"
[ "$(pixel "$foto" 51 291)" = "srgb(255,255,255)" ] || melde "button bevel is $(pixel "$foto" 51 291)"
# Outside the time row the window is what the demo draws on the headless host; the time
# "HH:MM:SS" at 100, 270 is drawn in dark blue (bluish pixels where the background is grey).
"$programm" --headless "$artefakte/headless.png" || melde "the demo drew no headless picture"
for bild in "$foto" "$artefakte/headless.png"; do
    convert "$bild" -fill black -draw "rectangle 95,45 165,68" "${bild%.png}-ohne-zeit.png"
done
unterschied=$(compare -metric AE "${foto%.png}-ohne-zeit.png" "$artefakte/headless-ohne-zeit.png" null: 2>&1)
[ "$unterschied" = 0 ] || melde "the window differs from the headless picture in $unterschied pixels"
[ "$(convert "$foto" -crop 60x14+100+50 +repage -fx "b-r>0.2" -format "%[fx:maxima]" info:)" = 1 ] ||
    melde "no dark blue time text"
# The time runs on: its part of the picture changes.
warten_auf_ausschnitt anders "$id" 60x14+100+50 "$foto" "$artefakte/fensterdemo-2.png" ||
    melde "the time did not advance"
xdotool mousemove --window "$id" 120 305 click 1
warten_auf "$pid" || melde "button: exit status $?"

starten
xdotool windowfocus --sync "$id" >/dev/null 2>&1
fenster_foto "$id" "$artefakte/vor-enter.png"
xdotool key KP_Enter
# Input is taken in order: once the button, pressed after the key, shows pressed in, the key has
# been handled, and the program must still be there. Released outside, the button does nothing.
knopf=140x30+50+290
xdotool mousemove --window "$id" 120 305 mousedown 1
warten_auf_ausschnitt anders "$id" "$knopf" "$artefakte/vor-enter.png" "$artefakte/knopf-gedrueckt.png" ||
    melde "the button pressed after the keypad's Enter was not drawn pressed"
kill -0 "$pid" 2>/dev/null || melde "the keypad's Enter ended the program"
xdotool mousemove --window "$id" 300 100 mouseup 1
warten_auf_ausschnitt gleich "$id" "$knopf" "$artefakte/vor-enter.png" "$artefakte/knopf-los.png" ||
    melde "the button released outside did not come back up"
xdotool key Return
warten_auf "$pid" || melde "Enter: exit status $?"

# The window manager's close request (WM_DELETE_WINDOW).
starten
"$schliessen" "$id"
warten_auf "$pid" || melde "close request: exit status $?"

[ $fehler -eq 0 ] && echo "fensterdemo desktop: all checks passed"
exit $fehler
