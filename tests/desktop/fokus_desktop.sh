#!/usr/bin/env bash
# Keys where X sends them, without a window manager and under openbox: F2 opens the meter, the
# clock gets the keyboard back, Return ends the clock (not the meter's call); F1 and F3 pressed in
# the re-focused clock open their windows. The meter opened by a key carries that key's time in
# _NET_WM_USER_TIME and gets the keyboard. Both programs offer their icon in five sizes; a forced
# size allocates nothing; shared memory goes with the process however it ends.
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
# The side windows in German, as their titles below (C.UTF-8 is in every glibc).
export LC_ALL=C.UTF-8 LANGUAGE=de
. "$(dirname "$0")/xvfb.sh"
noetig Xvfb xdotool xprop ipcs openbox

titel_uhr="^Tarifstruktur"
titel_zaehler="^Zonaklok - Gebührenzähler$"
titel_woche="^Zonaklok - Wochenübersicht$"
titel_hilfe="^Zonaklok - (Hilfe|Help)$"

# Waits until a command's output equals the expected text.
warten_bis_gleich() {
    local erwartet=$1 ende=$((SECONDS + frist))
    shift
    while [ $SECONDS -lt $ende ]; do
        [ "$("$@" 2>/dev/null)" = "$erwartet" ] && return 0
        sleep 0.1
    done
    return 1
}
# The newest window with the title, once there.
neuestes() {
    local ende=$((SECONDS + frist)) id
    while [ $SECONDS -lt $ende ]; do
        id=$(xdotool search --name "$1" 2>/dev/null | tail -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# The widths of the icons in _NET_WM_ICON, in order.
icon_groessen() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr ',' '\n' | awk '
        NR == 1 || NR == naechste { w = $1; getline h; printf "%s%dx%d", (n++ ? " " : ""), w, h; naechste = NR + 1 + w * h }'
}
fokus() { xdotool getwindowfocus 2>/dev/null; }
# X's focus on the window: by the window manager where one runs, else set directly.
zurueck() {
    if [ "$1" = openbox ]; then xdotool windowactivate --sync "$2" >/dev/null 2>&1; else xdotool windowfocus --sync "$2"; fi
}

ablauf() { # $1: none or openbox
    local wm=$1 uhr uhr_id zaehler_id zeit hilfe_id=
    echo "== $wm: F2, the clock focused again, Return"
    "$programm" --at "1996-12-27 10:30:00" >"$artefakte/uhr-$wm.out" 2>&1 &
    uhr=$!
    xvfb_pids+=("$uhr")
    uhr_id=$(neuestes "$titel_uhr") || { melde "$wm: no clock window"; return; }
    zurueck "$wm" "$uhr_id"
    warten_bis_gleich "$uhr_id" fokus || melde "$wm: the clock did not get the keyboard"
    xdotool key F2
    zaehler_id=$(neuestes "$titel_zaehler") || { melde "$wm: F2 opened no meter"; return; }
    warten_bis_gleich "$zaehler_id" fokus || melde "$wm: the meter opened by F2 did not get the keyboard"
    zeit=$(xprop -id "$zaehler_id" -notype _NET_WM_USER_TIME | awk '{print $NF}')
    [ -n "$zeit" ] && [ "$zeit" != "0" ] && [ "$zeit" != "found." ] ||
        melde "$wm: the meter has no _NET_WM_USER_TIME ($zeit)"
    [ "$(icon_groessen "$zaehler_id")" = "16x16 32x32 48x48 64x64 128x128" ] ||
        melde "$wm: the meter's icons are '$(icon_groessen "$zaehler_id")'"

    zurueck "$wm" "$uhr_id"
    xdotool key F3
    neuestes "$titel_woche" >/dev/null || melde "$wm: F3 in the re-focused clock opened no week overview"
    zurueck "$wm" "$uhr_id"
    xdotool key F1
    hilfe_id=$(neuestes "$titel_hilfe") || melde "$wm: F1 in the re-focused clock opened no help"
    [ -z "${hilfe_id:-}" ] || [ "$(icon_groessen "$hilfe_id")" = "16x16 32x32 48x48 64x64 128x128" ] ||
        melde "$wm: the viewer's icons are '$(icon_groessen "$hilfe_id")'"
    zurueck "$wm" "$uhr_id"
    xdotool key Return
    warten_auf "$uhr"
    [ $? -eq 0 ] || melde "$wm: Return in the re-focused clock did not end it"
    # The viewer is a program of its own: it stays open, and the next round looks for a new one.
    [ -n "${hilfe_id:-}" ] && kill "$(xprop -id "$hilfe_id" -notype _NET_WM_PID | awk '{print $NF}')" 2>/dev/null
    warten_bis_gleich 0 sh -c "xdotool search --name '$titel_hilfe' | wc -l"
}

xvfb_starten 1024 768 || { melde "Xvfb"; exit 1; }
ablauf none

echo "== shared memory is marked for removal at once and goes with a killed process"
"$programm" --at "1996-12-27 10:30:00" >/dev/null 2>&1 &
uhr=$!
uhr_id=$(neuestes "$titel_uhr") || melde "no clock window"
segmente() { ipcs -m -p | awk -v p="$1" '$3 == p {print $1}'; }
ende=$((SECONDS + frist))
while [ $SECONDS -lt $ende ] && [ -z "$(segmente "$uhr")" ]; do sleep 0.1; done
[ -n "$(segmente "$uhr")" ] || melde "the clock uses no shared memory"
for id in $(segmente "$uhr"); do
    ipcs -m | awk -v i="$id" '$2 == i' | grep -qw dest || melde "segment $id is not marked for removal"
done
echo "== a size forced on the clock allocates nothing"
vorher=$(awk '/^VmHWM/ {print $2}' /proc/$uhr/status)
breite() { xwininfo -id "$uhr_id" | awk '/Width:/ {print $NF}'; }
alt=$(breite)
xdotool windowsize --sync "$uhr_id" 8000 8000
warten_bis_gleich "$alt" breite || melde "the clock did not keep its size"
nachher=$(awk '/^VmHWM/ {print $2}' /proc/$uhr/status)
[ $((nachher - vorher)) -lt 20000 ] || melde "a forced size raised the peak memory by $((nachher - vorher)) kB"
kill -KILL "$uhr"
wait "$uhr" 2>/dev/null
ende=$((SECONDS + frist))
while [ $SECONDS -lt $ende ] && [ -n "$(segmente "$uhr")" ]; do sleep 0.1; done
[ -z "$(segmente "$uhr")" ] || melde "shared memory of a killed clock remains: $(segmente "$uhr")"

openbox >"$artefakte/openbox.log" 2>&1 &
xvfb_pids+=("$!")
warten_bis_gleich 1 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -c window' || melde "openbox did not start"
ablauf openbox

[ $fehler -eq 0 ] && echo "fokus_desktop: all checks passed"
exit $fehler
