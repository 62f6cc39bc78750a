#!/usr/bin/env bash
# The clock read by a screen reader, in a private session with its own session bus and the real
# accessibility bus: on X11 under Xvfb with openbox (keys by xdotool), or on Wayland under the
# tests' headless sway (keys by wtype). With the bus off the clock maps no library for it; turned
# on while it runs, the clock offers its tree; a clock started with it on is read through pyatspi
# (zugang_leser.py uhr): its values, the time moving on, the change of period said, Tab, the
# context menu from Shift+F10, the meter by keys, the viewer's links, and the close button's
# action ending it.
# Usage: zugang_uhr.sh x11|sway ZONAKLOK ARTEFACTS
set -u
art=$1
programm=$(realpath "$2")
. "$(dirname "$0")/pruefung.sh"
artefakte=$(lauf_ordner "$3")
export TZ=Europe/Berlin LANGUAGE=de LANG=C.UTF-8
unset ZONAKLOK_HOST LC_ALL LC_MESSAGES
titel=Tarifstruktur

case $art in
x11)
    noetig Xvfb openbox xdotool xwininfo xprop
    . "$(dirname "$0")/xvfb.sh"
    ;;
sway)
    noetig sway swaymsg wtype jq setpriv
    . "$(dirname "$0")/sway.sh"
    ;;
*) echo "usage: zugang_uhr.sh x11|sway ZONAKLOK ARTEFACTS" >&2; exit 2 ;;
esac
. "$(dirname "$0")/zugang_sitzung.sh"
zugang_noetig

if [ "$art" = x11 ]; then
    xvfb_starten 1024 768 || exit 1
    openbox --sm-disable >/dev/null 2>&1 &
    xvfb_pids+=("$!")
    warten_auf_wm || { melde "openbox did not start"; exit 1; }
else
    sway_starten 1024 768 || exit 1
    programm=$(benutzer_kopie "$programm")
    sitzung_befehl=("${benutzer_befehl[@]}")
    XDG_RUNTIME_DIR_SITZUNG=$XDG_RUNTIME_DIR
    export ZUGANG_TASTEN=wtype
fi
sitzung_starten launcher || exit 1

# Starts the clock at the moment; sets pid, and the window's id on X11.
uhr_starten() {
    local name=$1 moment=$2
    "${sitzung_befehl[@]}" "$programm" --at "$moment" >"$artefakte/$name.out" 2>"$artefakte/$name.err" &
    pid=$! # the program's own: no function in between
    sitzung_pids+=("$pid")
    if [ "$art" = x11 ]; then
        id=$(fenster_finden "$titel") || { melde "$name: no window"; return 1; }
    else
        fenster_warten de.zonaklok.zonaklok "$titel" >/dev/null || { melde "$name: no window"; return 1; }
    fi
}

echo "== the bus off: nothing mapped for it; turned on, the tree offered"
zugang_schalten false
if uhr_starten aus "1996-07-01 10:00"; then
    bibliotheken=$(zugangsbibliotheken "$pid")
    [ -z "$bibliotheken" ] || melde "with the bus off the clock maps $bibliotheken"
    zugang_schalten true
    ende=$((SECONDS + frist))
    until grep -q zk_zugang "/proc/$pid/maps" 2>/dev/null || [ $SECONDS -ge $ende ]; do sleep 0.1; done
    bibliotheken=$(zugangsbibliotheken "$pid")
    case "$bibliotheken" in *zk_zugang*) ;; *) melde "turned on, the clock did not load its module: '$bibliotheken'" ;; esac
    case "$bibliotheken" in *libglib* | *libatk* | *libdbus*) melde "the clock maps $bibliotheken" ;; esac
    leser zeigen zonaklok >"$artefakte/baum.txt" 2>&1
    grep -q "label | Uhrzeit | 10:00" "$artefakte/baum.txt" || melde "the reader does not see the clock: $(cat "$artefakte/baum.txt")"
    # Read by a reader that listens to every event, the clock wakes once a second and a stopped
    # meter, where nothing changes, not at all: counted over five seconds of the wall clock.
    uhr_pid=$pid
    "${sitzung_befehl[@]}" "$programm" --meter >"$artefakte/zaehler.out" 2>&1 &
    zaehler_pid=$!
    sitzung_pids+=("$zaehler_pid")
    leser lauschen $((frist + 20)) >"$artefakte/lauschen.txt" 2>&1 &
    sitzung_pids+=("$!")
    warten_auf_zeile "$artefakte/lauschen.txt" '^lauscht$' || melde "the listening reader did not start"
    ende=$((SECONDS + frist))
    until grep -q zk_zugang "/proc/$zaehler_pid/maps" 2>/dev/null || [ $SECONDS -ge $ende ]; do sleep 0.1; done
    wecker() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
    # Past the meter's start, its first pictures and the focus it took from the clock: until it
    # has not woken for two seconds.
    ruhe=$(wecker "$zaehler_pid") ruhig_seit=$SECONDS
    until [ $((SECONDS - ruhig_seit)) -ge 2 ] || [ $SECONDS -ge $ende ]; do
        sleep 0.2
        jetzt=$(wecker "$zaehler_pid")
        [ "$jetzt" = "$ruhe" ] || { ruhe=$jetzt; ruhig_seit=$SECONDS; }
    done
    beginn=$(date +%s)
    until [ "$(date +%s)" -ge $((beginn + 1)) ]; do sleep 0.05; done # from a second's start
    u0=$(wecker "$uhr_pid") z0=$(wecker "$zaehler_pid")
    until [ "$(date +%s)" -ge $((beginn + 6)) ]; do sleep 0.05; done
    u=$(($(wecker "$uhr_pid") - u0)) z=$(($(wecker "$zaehler_pid") - z0))
    echo "in 5 s with a reader listening: the clock woke $u times, the stopped meter $z"
    # A tick is one wake-up on X11 and two on Wayland, as without a reader (the compositor hands
    # the buffer back after each picture); two more for the edges of the span.
    je_takt=1
    [ "$art" = sway ] && je_takt=2
    [ "$u" -le $((5 * je_takt + 2)) ] || melde "the clock woke $u times in 5 s with a reader listening"
    [ "$z" -le 1 ] || melde "a stopped meter woke $z times in 5 s with a reader listening"
    beenden "$uhr_pid" "$zaehler_pid"
    wait "$uhr_pid" "$zaehler_pid" 2>/dev/null
fi

echo "== the clock read and driven by keys"
if uhr_starten an "1996-07-01 17:59:40"; then
    if [ "$art" = x11 ]; then
        export ZUGANG_RAHMEN
        ZUGANG_RAHMEN=$(fenster_geometrie "$id")
    fi
    leser uhr >"$artefakte/leser.txt" 2>&1 || melde "the reader: $(grep -v '^$' "$artefakte/leser.txt" | tail -n 20)"
    warten_auf "$pid"
    status=$?
    [ "$status" = 0 ] || melde "the clock ended with $status after its close button's action"
    [ ! -s "$artefakte/an.err" ] || melde "the clock wrote on stderr: $(cat "$artefakte/an.err")"
fi

[ $fehler -eq 0 ] && echo "the clock read by a screen reader on $art: all checks pass"
exit $fehler
