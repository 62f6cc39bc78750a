#!/usr/bin/env bash
# --geometry and --display under Xvfb without a window manager: the frame at the place asked for
# (from each corner of the screen), the size that picks the scale, the display given by name while
# DISPLAY is unset, and a bad geometry as a usage error; on Wayland (headless Weston) the note
# that the place is not used.
# Usage: geometrie_desktop.sh ZONAKLOK ARTEFACTS
set -u
programm=$(realpath "$1")
. "$(dirname "$0")/xvfb.sh"
artefakte=$(lauf_ordner "$2")
noetig Xvfb xdotool xwininfo
export TZ=Europe/Berlin
unset ZONAKLOK_HOST WAYLAND_DISPLAY GDK_SCALE

xvfb_starten 1024 768 || { melde "Xvfb"; exit 1; }
anzeige=$DISPLAY
unset DISPLAY
# Nothing draws a frame here: the X window is the frame's inside, its border (4) and title bar
# (20) times the scale in from the frame's corner.
rand=4
titel=20

# Starts the clock on the display named by --display with the geometry, waits for its painted
# window and compares its place and size ("X Y W H", as xwininfo gives them) with the expected.
pruefe_ort() {
    local geometrie=$1 erwartet=$2 pid id ort
    "$programm" --display "$anzeige" --geometry "$geometrie" --at "1996-12-27 10:30" 2>"$artefakte/uhr.err" &
    pid=$!
    if ! id=$(DISPLAY=$anzeige fenster_finden "Tarifstruktur"); then
        melde "--geometry $geometrie: no window ($(cat "$artefakte/uhr.err"))"
        kill "$pid"
        return
    fi
    DISPLAY=$anzeige warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "--geometry $geometrie: not painted"
    ort=$(DISPLAY=$anzeige fenster_geometrie "$id")
    [ "$ort" = "$erwartet" ] || melde "--geometry $geometrie: the window is at $ort, not $erwartet"
    kill "$pid"
    wait "$pid" 2>/dev/null
    [ ! -s "$artefakte/uhr.err" ] || melde "--geometry $geometrie said: $(cat "$artefakte/uhr.err")"
}

# The 768 layout: the inside 510x338 at scale 1, and at scale 2 the 480 one's, 852x664.
pruefe_ort "+100+50" "$((100 + rand)) $((50 + rand + titel)) 510 338"
pruefe_ort "-0-0" "$((1024 - rand - 510)) $((768 - rand - 338)) 510 338"
pruefe_ort "510x338-30+0" "$((1024 - 30 - rand - 510)) $((rand + titel)) 510 338"
pruefe_ort "852x664+0-0" "$((2 * rand)) $((768 - 2 * rand - 664)) 852 664"
# A place off the screen keeps the frame on it.
pruefe_ort "+5000+5000" "$((1024 - rand - 510)) $((768 - rand - 338)) 510 338"

# Usage errors, status 2, one line and the hint; no window opens.
pruefe_fehler() {
    local erwartet=$1 status
    shift
    "$programm" --display "$anzeige" "$@" >"$artefakte/aus.txt" 2>"$artefakte/fehler.txt"
    status=$?
    [ $status -eq 2 ] || melde "$*: exit status $status, not 2"
    grep -q -- "$erwartet" "$artefakte/fehler.txt" || melde "$*: no \"$erwartet\" in: $(cat "$artefakte/fehler.txt")"
}
pruefe_fehler "100x100 is not a size of the clock on this screen; it has 510x338 (scale 1), 852x664 (scale 2)" \
    --geometry 100x100
pruefe_fehler "is not of the form \[WxH\]\[+X+Y\]" --geometry 100x
pruefe_fehler "is not of the form" -geometry +1+
[ -z "$(DISPLAY=$anzeige xdotool search --name Tarifstruktur 2>/dev/null)" ] || melde "a usage error opened a window"

# On Wayland (a headless Weston, if there is one) the compositor places the window: one note line.
if command -v weston >/dev/null && command -v weston-debug >/dev/null; then
    . "$(dirname "$0")/weston.sh"
    if weston_starten 1024 768; then
        "$programm" --geometry 510x338+10+10 2>"$artefakte/wayland.err" &
        pid=$!
        ende=$((SECONDS + frist))
        until grep -q . "$artefakte/wayland.err" || [ $SECONDS -ge $ende ]; do sleep 0.1; done
        [ "$(cat "$artefakte/wayland.err")" = "zonaklok: on Wayland the compositor places the window; --geometry's place is not used" ] ||
            melde "on Wayland: $(cat "$artefakte/wayland.err")"
        fenster_warten de.zonaklok.zonaklok >/dev/null || melde "on Wayland: no window"
        kill "$pid"
        wait "$pid" 2>/dev/null
    else
        melde "Weston"
    fi
fi

[ $fehler -eq 0 ] && echo "geometrie_desktop: all checks pass"
exit $fehler
