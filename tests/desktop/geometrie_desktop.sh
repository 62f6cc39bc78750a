#!/usr/bin/env bash
# --geometry and --display under Xvfb, without a window manager and under openbox: the window at
# the place asked for from each corner of the screen as X clients place one, beside xclock with
# the same geometry, the size that picks the scale, the display given by name while DISPLAY is
# unset, and a bad geometry as a usage error; on Wayland (headless Weston) the note that the place
# is not used.
# Usage: geometrie_desktop.sh ZONAKLOK ARTEFACTS
set -u
programm=$(realpath "$1")
. "$(dirname "$0")/xvfb.sh"
artefakte=$(lauf_ordner "$2")
noetig Xvfb xdotool xwininfo xprop xclock openbox
export TZ=Europe/Berlin
unset ZONAKLOK_HOST WAYLAND_DISPLAY GDK_SCALE

xvfb_starten 1024 768 || { melde "Xvfb"; exit 1; }
anzeige=$DISPLAY
unset DISPLAY
# The corner of a window's outer box that a geometry counts from ("X Y", right and bottom edges
# excluded): with X's own border of the window (xclock has one), and the window manager's frame
# where one frames it.
ecke() {
    local geometrie=$1 id=$2 x y b h r l re o u x_zeichen y_zeichen
    read -r x y b h r < <(DISPLAY=$anzeige xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} /Border width:/ {r=$NF}
        END {print x, y, w, h, r}')
    read -r l re o u < <(DISPLAY=$anzeige zahlen -id "$id" _NET_FRAME_EXTENTS)
    x_zeichen=$(sed -E 's/^[^+-]*([+-]).*/\1/' <<<"$geometrie")
    y_zeichen=$(sed -E 's/^[^+-]*[+-][0-9]+([+-]).*/\1/' <<<"$geometrie")
    # X's place of a window is its border's corner; its size is the inside's.
    if [ "$x_zeichen" = - ]; then x=$((x + b + 2 * r + ${re:-0})); else x=$((x - ${l:-0})); fi
    if [ "$y_zeichen" = - ]; then y=$((y + h + 2 * r + ${u:-0})); else y=$((y - ${o:-0})); fi
    echo "$x $y"
}

# Waits until the window's corner is where the geometry puts it; prints where it is.
ecke_warten() {
    local geometrie=$1 id=$2 erwartet=$3 ort ende=$((SECONDS + frist))
    while :; do
        ort=$(ecke "$geometrie" "$id")
        [ "$ort" = "$erwartet" ] || [ $SECONDS -ge $ende ] && break
        sleep 0.1
    done
    echo "$ort"
}

# Starts the clock on the display named by --display with the geometry, and xclock with it beside:
# the corner the geometry counts from lies at the place expected ("X Y"), for both alike, as X
# clients place a window; the clock's window is painted and has the size ("W H") the geometry
# picks.
pruefe_ort() {
    local wie=$1 geometrie=$2 erwartet=$3 groesse=$4 pid id ort xpid xid xort
    "$programm" --display "$anzeige" --geometry "$geometrie" --at "1996-12-27 10:30" 2>"$artefakte/uhr.err" &
    pid=$!
    if ! id=$(DISPLAY=$anzeige fenster_finden "Tarifstruktur"); then
        melde "$wie, --geometry $geometrie: no window ($(cat "$artefakte/uhr.err"))"
        kill "$pid"
        return
    fi
    DISPLAY=$anzeige warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "$wie, --geometry $geometrie: not painted"
    ort=$(ecke_warten "$geometrie" "$id" "$erwartet")
    read -r _ _ b h < <(DISPLAY=$anzeige fenster_geometrie "$id")
    [ "$b $h" = "$groesse" ] || melde "$wie, --geometry $geometrie: the window is $b x $h, not $groesse"
    DISPLAY=$anzeige xclock -geometry "$geometrie" 2>/dev/null &
    xpid=$!
    if xid=$(DISPLAY=$anzeige fenster_finden XClock --class); then
        xort=$(ecke_warten "$geometrie" "$xid" "$erwartet")
    else
        xort="(no window)"
    fi
    [ "$ort" = "$erwartet" ] && [ "$xort" = "$erwartet" ] ||
        melde "$wie, --geometry $geometrie: the corner at $ort, xclock's at $xort, expected $erwartet"
    kill "$pid" "$xpid"
    wait "$pid" "$xpid" 2>/dev/null
    [ ! -s "$artefakte/uhr.err" ] || melde "$wie, --geometry $geometrie said: $(cat "$artefakte/uhr.err")"
}

# The 768 layout: the inside 510x338 at scale 1, and at scale 2 the 480 one's, 852x664. Without a
# window manager and then under openbox, which puts its frame by each corner's gravity.
for wie in "no window manager" openbox; do
    if [ "$wie" = openbox ]; then
        DISPLAY=$anzeige openbox --sm-disable >/dev/null 2>&1 &
        xvfb_pids+=("$!")
        DISPLAY=$anzeige warten_auf_wm || { melde "openbox did not start"; break; }
    fi
    pruefe_ort "$wie" "+100+50" "100 50" "510 338"
    pruefe_ort "$wie" "+40+60" "40 60" "510 338"
    pruefe_ort "$wie" "-0+0" "1024 0" "510 338"
    pruefe_ort "$wie" "-0-0" "1024 768" "510 338"
    pruefe_ort "$wie" "510x338-30+0" "994 0" "510 338"
    pruefe_ort "$wie" "852x664+0-0" "0 768" "852 664"
done
xvfb_aufraeumen
xvfb_starten 1024 768 || { melde "Xvfb"; exit 1; }
anzeige=$DISPLAY
unset DISPLAY
# A place off the screen keeps the window on it, where X would lose it.
"$programm" --display "$anzeige" --geometry +5000+5000 --at "1996-12-27 10:30" 2>"$artefakte/uhr.err" &
pid=$!
if id=$(DISPLAY=$anzeige fenster_finden "Tarifstruktur"); then
    ort=$(DISPLAY=$anzeige fenster_geometrie "$id")
    [ "$ort" = "$((1024 - 510)) $((768 - 338)) 510 338" ] || melde "--geometry +5000+5000: the window is at $ort"
else
    melde "--geometry +5000+5000: no window"
fi
kill "$pid"
wait "$pid" 2>/dev/null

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
