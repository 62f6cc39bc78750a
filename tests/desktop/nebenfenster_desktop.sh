#!/usr/bin/env bash
# The windows beside the clock under Xvfb, driven with xdotool: a right click on the face opens
# the context menu at the pointer, Escape closes it, its lines open the call meter and the week
# overview; F2 and F3 open them too, found by their titles; Escape closes a meter and leaves the
# clock running; F1 starts the help viewer; screenshots of the menu, the meter and the week.
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
schliessen=$3 # sends the close request of a window manager
export TZ=Europe/Berlin
# The side windows in German, as their titles below (C.UTF-8 is in every glibc).
export LC_ALL=C.UTF-8 LANGUAGE=de
. "$(dirname "$0")/xvfb.sh"
noetig Xvfb xdotool xwininfo import compare convert

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
titel_zaehler="^Zonaklok - Gebührenzähler$"
titel_woche="^Zonaklok - Wochenübersicht$"
titel_hilfe="^Zonaklok - (Hilfe|Help)$" # in the language of the environment
anzahl() { xdotool search --name "$1" 2>/dev/null | wc -l; }

# Waits until $1 windows are titled $2.
warten_auf_anzahl() {
    local ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        [ "$(anzahl "$2")" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until pixel ($2, $3) of window $1 is (gleich) or is not (anders) the colour $5.
warten_auf_pixel() {
    local id=$1 x=$2 y=$3 art=$4 farbe=$5 jetzt ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        jetzt=$(timeout 10 import -window "$id" -crop "1x1+$x+$y" +repage -format '%[pixel:p{0,0}]' info: 2>/dev/null)
        [ "$art" = gleich ] && [ "$jetzt" = "$farbe" ] && return 0
        [ "$art" = anders ] && [ -n "$jetzt" ] && [ "$jetzt" != "$farbe" ] && return 0
        sleep 0.2
    done
    return 1
}

tasten() { xdotool windowfocus --sync "$1" >/dev/null 2>&1; shift; xdotool key "$@"; }

# The clock is still there and running: its time row (layout 768) changes, and only then is the
# process asked, so a clock that was about to end has had the time to.
uhr_laeuft() {
    kill -0 "$uhr" 2>/dev/null || return 1
    fenster_foto "$uhr_id" "$artefakte/uhr-$1-1.png"
    warten_auf_ausschnitt anders "$uhr_id" 120x24+80+48 "$artefakte/uhr-$1-1.png" "$artefakte/uhr-$1-2.png" &&
        kill -0 "$uhr" 2>/dev/null
}

# No window manager runs under Xvfb: a new window gets the keyboard only when given it, as a
# window manager would. The next window given it then takes the keyboard back.
neues_fenster() {
    warten_auf_anzahl "$1" "$2" || return 1
    local id
    id=$(xdotool search --name "$2" | tail -n 1)
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
}

xvfb_starten 1024 768 || { melde "Xvfb"; exit 1; }
"$programm" --at "1996-12-27 10:30:00" &
uhr=$!
uhr_id=$(fenster_finden "^Tarifstruktur") || { melde "no clock window"; kill "$uhr"; exit 1; }
warten_auf_farbe "$uhr_id" 4 4 "srgb(204,204,204)" || melde "the clock was not painted"
xdotool windowmove --sync "$uhr_id" 0 0

# The right button opens the menu with its upper left corner at the pointer: outlined in black,
# lit white inside.
mx=300 my=150
xdotool mousemove --window "$uhr_id" "$mx" "$my" click 3
warten_auf_pixel "$uhr_id" "$mx" "$my" gleich "srgb(0,0,0)" || melde "no menu at the pointer"
fenster_foto "$uhr_id" "$artefakte/kontextmenue.png"
[ "$(pixel "$artefakte/kontextmenue.png" $((mx + 1)) $((my + 1)))" = "srgb(255,255,255)" ] ||
    melde "the menu's bevel is $(pixel "$artefakte/kontextmenue.png" $((mx + 1)) $((my + 1)))"
tasten "$uhr_id" Escape
warten_auf_pixel "$uhr_id" "$mx" "$my" anders "srgb(0,0,0)" || melde "Escape did not close the menu"
kill -0 "$uhr" 2>/dev/null || melde "Escape in the menu ended the clock"

# Its first line opens the call meter, by keys; the second the week overview, by a click.
xdotool mousemove --window "$uhr_id" "$mx" "$my" click 3
warten_auf_pixel "$uhr_id" "$mx" "$my" gleich "srgb(0,0,0)" || melde "no menu for the meter"
tasten "$uhr_id" Down Return
neues_fenster 1 "$titel_zaehler" || melde "the menu's \"Gebührenzähler …\" opened no meter"
kill -0 "$uhr" 2>/dev/null || melde "the menu's Return ended the clock"
zaehler_id=$(xdotool search --name "$titel_zaehler" | head -n 1)
tasten "$zaehler_id" Escape
warten_auf_anzahl 0 "$titel_zaehler" || melde "Escape did not close the meter"
uhr_laeuft zaehler-zu || melde "closing the meter ended the clock"

xdotool mousemove --window "$uhr_id" "$mx" "$my" click 3
warten_auf_pixel "$uhr_id" "$mx" "$my" gleich "srgb(0,0,0)" || melde "no menu for the week"
# The second line lies between 26 and 52 pixels below the menu's top.
xdotool mousemove --window "$uhr_id" $((mx + 30)) $((my + 40)) click 1
neues_fenster 1 "$titel_woche" || melde "a click on \"Wochenübersicht …\" opened no overview"
woche_id=$(xdotool search --name "$titel_woche" | head -n 1)
tasten "$woche_id" Escape
warten_auf_anzahl 0 "$titel_woche" || melde "Escape did not close the overview"

# F2 and F3 in the clock.
tasten "$uhr_id" F2
neues_fenster 1 "$titel_zaehler" || melde "F2 opened no meter"
tasten "$uhr_id" F3
neues_fenster 1 "$titel_woche" || melde "F3 opened no overview"
tasten "$uhr_id" F2
neues_fenster 2 "$titel_zaehler" || melde "a second F2 opened no second meter"
zaehler_id=$(xdotool search --name "$titel_zaehler" | tail -n 1)
woche_id=$(xdotool search --name "$titel_woche" | head -n 1)
if [ -n "$zaehler_id" ] && [ -n "$woche_id" ]; then
    warten_auf_farbe "$zaehler_id" 4 4 "srgb(204,204,204)" || melde "the meter was not painted"
    # Start, and the duration runs: the picture changes within a few seconds.
    tasten "$zaehler_id" Return
    fenster_foto "$zaehler_id" "$artefakte/zaehler-start.png"
    warten_auf_bild anders "$zaehler_id" "$artefakte/zaehler-start.png" "$artefakte/zaehler.png" ||
        melde "the meter does not run"
    [ "$(xwininfo -id "$zaehler_id" | awk '/Width:/ {print $2}')" = 400 ] || melde "meter width"
    warten_auf_farbe "$woche_id" 4 4 "srgb(204,204,204)" || melde "the overview was not painted"
    xdotool windowmove --sync "$woche_id" 0 0
    fenster_foto "$woche_id" "$artefakte/woche.png"
    tasten "$woche_id" Right
    warten_auf_bild anders "$woche_id" "$artefakte/woche.png" "$artefakte/woche-danach.png" ||
        melde "the right arrow did not step to the next week"
    # The overview lies over the clock; it goes, so the clock's time row can be seen again.
    tasten "$woche_id" Escape
    warten_auf_anzahl 0 "$titel_woche" || melde "Escape did not close the overview opened by F3"
fi
# The window manager's close request closes a meter, never the clock.
for id in $(xdotool search --name "$titel_zaehler"); do "$schliessen" "$id"; done
warten_auf_anzahl 0 "$titel_zaehler" || melde "the close request did not close the meters"
uhr_laeuft zaehler-geschlossen || melde "closing the meters ended the clock"

# F1 starts the help viewer, as "Über Zonaklok" does.
tasten "$uhr_id" F1
warten_auf_anzahl 1 "$titel_hilfe" || melde "F1 opened no help viewer"
for id in $(xdotool search --name "$titel_hilfe"); do tasten "$id" Escape; done
warten_auf_anzahl 0 "$titel_hilfe" || melde "the help viewer did not close"

tasten "$uhr_id" Return
warten_auf "$uhr" || melde "the clock did not end on Return"
xvfb_aufraeumen

[ $fehler -eq 0 ] && echo "windows beside the clock: all checks pass"
exit $fehler
