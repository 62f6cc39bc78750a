#!/usr/bin/env bash
# The X11 host under Xvfb beyond the everyday: a burst of input while the clock is stopped, the
# desktop's scale (Xft.dpi, GDK_SCALE, --scale), nothing run from the current directory, the
# choice of the host, a display that cannot be opened or is lost, and no stray line on stderr.
# Usage: x11_desktop.sh ZONAKLOK VIEW.EXE ARTEFACTS
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$(realpath "$1")
betrachter=$(realpath "$2")
artefakte=$(lauf_ordner "$3")
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
export TZ=Europe/Berlin
unset ZONAKLOK_HOST WAYLAND_DISPLAY
. "$(dirname "$0")/xvfb.sh"
titel="Tarifstruktur"
moment="1996-12-27 10:30:00"
titel_hilfe="^Zonaklok - (Hilfe|Help)$" # in the language of the environment

# Starts the clock with the given arguments (stderr into $artefakte/$name.err) and waits for its
# painted window; sets pid and id.
uhr_starten() {
    local name=$1
    shift
    "$programm" --at "$moment" "$@" 2>"$artefakte/$name.err" &
    pid=$!
    id=$(fenster_finden "$titel") || { melde "$name: no window"; kill "$pid"; return 1; }
    warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "$name: window not painted"
}

# Ends the clock with Enter and checks its status and that it said nothing.
uhr_beenden() {
    local name=$1
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    xdotool key Return
    warten_auf "$pid" || melde "$name: exit status $? after Enter"
    [ ! -s "$artefakte/$name.err" ] || { melde "$name: stderr not empty"; cat "$artefakte/$name.err"; }
}

neuer_server() {
    xvfb_aufraeumen
    xvfb_pids=()
    xvfb_starten "$1" "$2" || { melde "Xvfb $1x$2"; exit 1; }
}

echo "== a burst of input while the clock is stopped"
neuer_server 1024 768
if uhr_starten stoss; then
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    kill -STOP "$pid"
    # 1000 moves in one xdotool call, then Enter: far more events than the message queue holds.
    bewegungen=()
    for i in $(seq 1 1000); do bewegungen+=(mousemove --window "$id" $((20 + i % 300)) $((20 + i % 200))); done
    xdotool "${bewegungen[@]}"
    xdotool key Return
    kill -CONT "$pid"
    warten_auf "$pid" || melde "the clock did not end on Enter after a burst of 1000 moves (status $?)"
    [ ! -s "$artefakte/stoss.err" ] || melde "burst: stderr not empty"
fi

echo "== the clock sleeps between seconds"
# Its waits (poll with a time limit; xcb's own, until it may send, have none) over five seconds
# of the clock's own trace: one a second, a busy wait makes hundreds. Counted, not timed.
if command -v strace >/dev/null; then
    neuer_server 1024 768
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -qq -f -ttt -e trace=poll,ppoll,select,pselect6,nanosleep,clock_nanosleep,epoll_wait,epoll_pwait \
        -o "$artefakte/wecken.trace" "$programm" --at "$moment" 2>"$artefakte/wecken.err" &
    pid=$!
    if id=$(fenster_finden "$titel") && warten_auf_farbe "$id" 4 4 "srgb(204,204,204)"; then
        # The times of the waits, counted from a second after the window was painted.
        gemalt=$(date +%s.%N)
        wartezeiten() { grep -E '^[0-9]+ +[0-9.]+ [a-z_0-9]+\(' "$artefakte/wecken.trace" | grep -v ', -1) = ' | awk '{ print $2 }'; }
        fuenf_sekunden() { wartezeiten | awk -v a="$gemalt" '$1 >= a + 6 { e = 1 } END { exit !e }'; }
        ende=$((SECONDS + frist))
        until fuenf_sekunden || [ $SECONDS -ge $ende ]; do sleep 0.2; done
        anzahl=$(wartezeiten | awk -v a="$gemalt" '$1 >= a + 1 && $1 < a + 6 { n++ } END { print n + 0 }')
        [ "$anzahl" -ge 4 ] && [ "$anzahl" -le 7 ] ||
            melde "the clock waited $anzahl times in five seconds, not once a second ($artefakte/wecken.trace)"
        xdotool windowfocus --sync "$id" >/dev/null 2>&1
        xdotool key Return
        warten_auf "$pid" || melde "under strace: exit status $? after Enter"
    else
        melde "under strace: no painted window"
    fi
fi

echo "== a server without shared memory, and one of 16-bit colour"
# The time row of the 1024x768 layout's client: the part that changes from second to second.
for art in ohne-shm 16bit; do
    if [ $art = ohne-shm ]; then XVFB_ARGUMENTE="-extension MIT-SHM" neuer_server 1024 768; else XVFB_TIEFE=16 neuer_server 1024 768; fi
    "$programm" --at "$moment" 2>"$artefakte/$art.err" &
    pid=$!
    if id=$(fenster_finden "$titel"); then
        # Pale grey, as near as the screen's colours come.
        for i in $(seq 1 50); do
            grau=$(import -window "$id" -crop 1x1+4+4 +repage -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info: 2>/dev/null)
            set -- $grau
            [ $# -eq 3 ] && [ $(( ($1 - 204) * ($1 - 204) + ($2 - 204) * ($2 - 204) + ($3 - 204) * ($3 - 204) )) -lt 100 ] && break
            sleep 0.2
        done
        [ $# -eq 3 ] && [ $(( ($1 - 204) * ($1 - 204) + ($2 - 204) * ($2 - 204) + ($3 - 204) * ($3 - 204) )) -lt 100 ] ||
            melde "$art: window not painted ($grau)"
        fenster_foto "$id" "$artefakte/$art.png"
        warten_auf_ausschnitt anders "$id" 120x24+80+48 "$artefakte/$art.png" "$artefakte/$art-2.png" ||
            melde "$art: the time does not advance"
        uhr_beenden $art
    else
        melde "$art: no window"
        kill "$pid"
    fi
done

echo "== the desktop's scale"
# The size of the client area: the 768 layout's 510 x 338 at scale 1 or 2.
groesse_pruefen() {
    local fall=$1 erwartet=$2 geometrie
    geometrie=$(fenster_geometrie "$id")
    [ "${geometrie#* * }" = "$erwartet" ] || melde "$fall: client '$geometrie', expected $erwartet"
}
# 2048 x 1536 at scale 2 is a logical screen of 1024 x 768: the 768 layout, every coordinate doubled.
neuer_server 2048 1536
echo "Xft.dpi: 192" | xrdb -merge
if uhr_starten dpi192; then
    [ "$(fenster_geometrie "$id")" = "514 450 1020 676" ] ||
        melde "Xft.dpi 192: client at '$(fenster_geometrie "$id")', expected '514 450 1020 676'"
    fenster_foto "$id" "$artefakte/xft-dpi-192.png"
    uhr_beenden dpi192
fi
if uhr_starten skala1 --layout 768 --scale 1; then
    groesse_pruefen "--scale 1 beside Xft.dpi 192" "510 338"
    uhr_beenden skala1
fi
xrdb -load /dev/null
echo "Xft.dpi: 96" | xrdb -merge
if GDK_SCALE=2 uhr_starten gdk2; then
    groesse_pruefen "GDK_SCALE=2 beside Xft.dpi 96" "1020 676"
    uhr_beenden gdk2
fi
# 2048 lines: scale 2 by the screen's height unless the desktop says otherwise.
neuer_server 2560 2048
if uhr_starten hoehe --layout 768; then
    groesse_pruefen "2048 lines without Xft.dpi" "1020 676"
    uhr_beenden hoehe
fi
echo "Xft.dpi: 96" | xrdb -merge
if uhr_starten dpi96 --layout 768; then
    groesse_pruefen "Xft.dpi 96 on 2048 lines" "510 338"
    uhr_beenden dpi96
fi

echo "== nothing runs from the current directory"
neuer_server 1280 1024
fallen=$(mktemp -d)
for name in dbus-launch view.exe; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/gelaufen"\n' "$name" "$fallen" >"$fallen/$name"
    chmod +x "$fallen/$name"
done
(
    cd "$fallen" || exit 1
    export PATH=".:$PATH"
    unset DBUS_SESSION_BUS_ADDRESS
    if uhr_starten fallen; then
        # "Über Zonaklok" in the 1024 layout: 330, 12, 200 x 30; the client is 346 high.
        xdotool mousemove --window "$id" 430 $((346 - 12 - 15)) click 1
        if buch=$(fenster_finden "$titel_hilfe"); then
            warten_auf_farbe "$buch" 4 4 "srgb(255,255,255)" || melde "viewer not painted"
            xdotool windowfocus --sync "$buch" >/dev/null 2>&1
            xdotool key Escape
        else
            melde "About opened no viewer"
        fi
        uhr_beenden fallen
    fi
    "$betrachter" Zonaklok.INF 2>"$artefakte/betrachter-fallen.err" &
    bpid=$!
    if buch=$(fenster_finden "$titel_hilfe"); then
        warten_auf_farbe "$buch" 4 4 "srgb(255,255,255)" || melde "viewer not painted"
        xdotool windowfocus --sync "$buch" >/dev/null 2>&1
        xdotool key Escape
        warten_auf "$bpid" || melde "viewer: exit status $?"
    else
        melde "the viewer opened no window"
        kill "$bpid"
    fi
    exit $fehler
) || fehler=1
[ ! -e "$fallen/gelaufen" ] || { melde "ran from the current directory: $(cat "$fallen/gelaufen")"; }
rm -rf "$fallen"

echo "== the choice of the host"
if ZONAKLOK_HOST=x11 WAYLAND_DISPLAY=zk-nirgends uhr_starten host-x11; then uhr_beenden host-x11; fi
# A Wayland display that cannot be reached: X11 through DISPLAY instead.
if WAYLAND_DISPLAY=zk-nirgends uhr_starten wayland-fehlt; then uhr_beenden wayland-fehlt; fi
ZONAKLOK_HOST=keiner "$betrachter" Zonaklok.INF >/dev/null 2>"$artefakte/host-falsch.err"
rc=$?
[ "$rc" -eq 1 ] && [ "$(cat "$artefakte/host-falsch.err")" = "view.exe: no window (ZONAKLOK_HOST must be x11 or wayland)" ] ||
    melde "ZONAKLOK_HOST=keiner: status $rc, '$(cat "$artefakte/host-falsch.err")'"

echo "== a display that cannot be opened"
DISPLAY=:9999 "$programm" --at "$moment" >"$artefakte/ohne.out" 2>"$artefakte/ohne.err"
rc=$?
[ "$rc" -eq 0 ] && grep -q "Vor- und Nachmittagstarif" "$artefakte/ohne.out" || melde "DISPLAY=:9999: no text view (status $rc)"
[ "$(cat "$artefakte/ohne.err")" = "zonaklok: no window (cannot open display :9999); printing the text view instead" ] ||
    melde "DISPLAY=:9999: stderr '$(cat "$artefakte/ohne.err")'"
DISPLAY=:9999 "$betrachter" Zonaklok.INF >/dev/null 2>"$artefakte/ohne-betrachter.err"
rc=$?
[ "$rc" -eq 1 ] && [ "$(cat "$artefakte/ohne-betrachter.err")" = "view.exe: no window (cannot open display :9999)" ] ||
    melde "view.exe with DISPLAY=:9999: status $rc, '$(cat "$artefakte/ohne-betrachter.err")'"

echo "== the display connection is lost"
for wer in uhr betrachter; do
    neuer_server 1024 768
    if [ $wer = uhr ]; then
        uhr_starten verloren || continue
        erwartet="zonaklok: the display connection was lost"
    else
        "$betrachter" Zonaklok.INF 2>"$artefakte/verloren.err" &
        pid=$!
        fenster_finden "$titel_hilfe" >/dev/null || { melde "viewer: no window"; kill "$pid"; continue; }
        erwartet="view.exe: the display connection was lost"
    fi
    kill "${xvfb_pids[@]}"
    warten_auf "$pid"
    rc=$?
    [ "$rc" -eq 1 ] || melde "$wer: exit status $rc after the display went away"
    [ "$(cat "$artefakte/verloren.err")" = "$erwartet" ] || melde "$wer: stderr '$(cat -A "$artefakte/verloren.err")'"
done
xvfb_aufraeumen

[ $fehler -eq 0 ] && echo "x11 desktop: all checks pass"
exit $fehler
