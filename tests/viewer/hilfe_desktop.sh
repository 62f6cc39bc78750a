#!/usr/bin/env bash
# The help under Xvfb: "Über Zonaklok" in the real clock opens view.exe on the help book while the
# clock runs on; the viewer scrolls with keys and wheel and closes on Escape; two presses open two
# viewers, and closing the clock leaves them open.
set -u
. "$(dirname "$0")/../desktop/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
. "$(dirname "$0")/../desktop/xvfb.sh"
noetig Xvfb xdotool xwininfo import compare

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
gleich() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
titel_hilfe="^Zonaklok - Hilfe$"
hilfefenster() { xdotool search --name "$titel_hilfe" 2>/dev/null; }

# Waits up to 10 s until the number of help windows is $1.
hilfefenster_warten() {
    local i
    for i in $(seq 1 100); do
        [ "$(hilfefenster | wc -l)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The layout of 1024 lines: client 592 x 346, "Über Zonaklok" at 330,12 200x30 (y upward), the
# time row 290 lines below the top.
xvfb_starten 1280 1024 || { melde "Xvfb"; exit 1; }
ccy=346
ueber_x=430 ueber_y=$((ccy - 27))
zeit_ausschnitt="120x24+80+$((ccy - 290))"

"$programm" --at "1996-12-27 10:30:00" &
uhr=$!
uhr_id=$(fenster_finden "Tarifstruktur") || { melde "no clock window"; kill "$uhr"; exit 1; }
warten_auf_farbe "$uhr_id" 4 4 "srgb(204,204,204)" || melde "the clock was not painted"
# The viewer opens in the middle of the screen, over the clock: the test moves the clock to the
# left edge and each viewer to the right of it, so both stay in sight and the button in reach.
xdotool windowmove --sync "$uhr_id" 0 0
beiseite() {
    xdotool windowmove --sync "$1" 632 0 >/dev/null 2>&1
    warten_auf_farbe "$1" 4 300 "srgb(255,255,255)" || melde "the viewer was not painted after the move"
}

# The About button opens the viewer on the help book.
xdotool mousemove --window "$uhr_id" "$ueber_x" "$ueber_y" click 1
hilfe_id=$(fenster_finden "$titel_hilfe") || melde "no help window after pressing \"Über Zonaklok\""
if [ -n "${hilfe_id:-}" ]; then
    warten_auf_farbe "$hilfe_id" 4 300 "srgb(255,255,255)" || melde "the viewer was not painted"
    beiseite "$hilfe_id"
    seite1="$artefakte/hilfe-seite1.png"
    fenster_foto "$hilfe_id" "$seite1"
    [ "$(pixel "$seite1" 4 300)" = "srgb(255,255,255)" ] || melde "page background is $(pixel "$seite1" 4 300)"
    [ "$(pixel "$seite1" 4 715)" = "srgb(204,204,204)" ] || melde "button strip is $(pixel "$seite1" 4 715)"
    blau=$(convert "$seite1" -crop 600x40+0+0 +repage -fill white +opaque "rgb(0,0,128)" -format "%[fx:mean<1]" info:)
    [ "$blau" = "1" ] || melde "no dark blue heading at the top of the page"

    # The clock runs on while the viewer is open.
    fenster_foto root "$artefakte/bildschirm-mit-hilfe.png"
    fenster_foto "$uhr_id" "$artefakte/uhr-mit-hilfe-1.png"
    warten_auf_ausschnitt anders "$uhr_id" "$zeit_ausschnitt" "$artefakte/uhr-mit-hilfe-1.png" \
        "$artefakte/uhr-mit-hilfe-2.png" || melde "the clock stood still while the viewer was open"

    # Page Down, the wheel and Home: the page moves and comes back.
    xdotool windowfocus --sync "$hilfe_id" >/dev/null 2>&1
    xdotool key Next
    warten_auf_bild anders "$hilfe_id" "$seite1" "$artefakte/hilfe-seite2.png" || melde "Page Down did not scroll"
    xdotool mousemove --window "$hilfe_id" 300 300 click 5 click 5
    warten_auf_bild anders "$hilfe_id" "$artefakte/hilfe-seite2.png" "$artefakte/hilfe-rad.png" ||
        melde "the wheel did not scroll"
    xdotool key Home
    warten_auf_bild gleich "$hilfe_id" "$seite1" "$artefakte/hilfe-anfang.png" ||
        melde "Home did not return to the first page"

    # Escape closes the viewer; the clock stays.
    xdotool key Escape
    hilfefenster_warten 0 || melde "Escape did not close the viewer"
    # The clock goes on: its time still changes after the viewer has gone.
    fenster_foto "$uhr_id" "$artefakte/uhr-ohne-hilfe-1.png"
    warten_auf_ausschnitt anders "$uhr_id" "$zeit_ausschnitt" "$artefakte/uhr-ohne-hilfe-1.png" \
        "$artefakte/uhr-ohne-hilfe-2.png" && kill -0 "$uhr" 2>/dev/null || melde "the clock ended with the viewer"
fi

# Two presses, two viewers; closing the clock leaves them open and does not wait for them.
xdotool mousemove --window "$uhr_id" "$ueber_x" "$ueber_y" click 1
hilfefenster_warten 1 && beiseite "$(hilfefenster)"
xdotool mousemove --window "$uhr_id" "$ueber_x" "$ueber_y" click 1
hilfefenster_warten 2 || melde "two presses did not open two viewers ($(hilfefenster | wc -l))"
xdotool windowfocus --sync "$uhr_id" >/dev/null 2>&1
xdotool key Return
warten_auf "$uhr"
status=$?
[ "$status" -eq 0 ] || melde "the clock ended with status $status while viewers were open"
# Each viewer still answers after the clock has gone: Page Down scrolls it.
[ "$(hilfefenster | wc -l)" -eq 2 ] || melde "closing the clock closed its viewers"
for id in $(hilfefenster); do
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    fenster_foto "$id" "$artefakte/hilfe-danach-$id.png"
    xdotool key Next
    warten_auf_bild anders "$id" "$artefakte/hilfe-danach-$id.png" "$artefakte/hilfe-danach-$id-2.png" ||
        melde "a viewer did not answer after the clock had ended"
    xdotool key Escape
done
hilfefenster_warten 0 || melde "the viewers did not close on Escape"

xvfb_aufraeumen

[ $fehler -eq 0 ] && echo "help under Xvfb: all checks pass"
exit $fehler
