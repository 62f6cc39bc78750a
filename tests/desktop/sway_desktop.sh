#!/usr/bin/env bash
# The clock and its windows under a private headless sway, a compositor with a seat: keys go to
# the window sway gives the keyboard to. F2 opens the meter; sway focuses the clock again, and
# F3 and F1 pressed there open the week overview and the help viewer; Return in the re-focused
# clock ends it, not the meter's call. sway draws the title bars (server-side decorations).
set -u
. "$(dirname "$0")/pruefung.sh"
uhr=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
# The side windows in German, as their titles below (C.UTF-8 is in every glibc).
export LC_ALL=C.UTF-8 LANGUAGE=de
noetig sway swaymsg wtype jq grim setpriv convert
. "$(dirname "$0")/sway.sh"
unset ZONAKLOK_HOST
titel_uhr="Tarifstruktur (Inland)"
titel_zaehler="Zonaklok - Geb"
titel_woche="Zonaklok - Wochen"

sway_starten 1920 1080 || { melde "sway"; exit 1; }
uhr=$(benutzer_kopie "$uhr")
# Started as a launcher would, with its activation token: the clock takes it for its window and
# does not hand it on.
XDG_ACTIVATION_TOKEN=zk-starter als_benutzer "$uhr" --at "1996-12-27 10:30:00" >"$artefakte/uhr.stdout" \
    2>"$artefakte/uhr.stderr" &
pid=$!
sway_pids+=("$pid")

uhr_id=$(fenster_warten de.zonaklok.zonaklok "$titel_uhr") || { melde "no clock window under sway"; exit 1; }
rand=$(fenster_liste de.zonaklok.zonaklok | awk -F'\t' '{ print $4; exit }')
[ "$rand" = normal ] || melde "the clock's border is '$rand': sway does not decorate it (server-side decoration not used)"
fokus_geben "$uhr_id" || melde "sway does not give the clock the keyboard"

echo "== F2 opens the meter; the clock focused again keeps its keys"
tasten F2
zaehler_id=$(fenster_warten de.zonaklok.zonaklok "$titel_zaehler") || melde "F2 opened no meter"
fokus_geben "$uhr_id" || melde "the clock does not get the keyboard back"

echo "== F3 and F1 in the re-focused clock"
tasten F3
fenster_warten de.zonaklok.zonaklok "$titel_woche" >/dev/null || melde "F3 in the re-focused clock opened no week overview"
fokus_geben "$uhr_id" || melde "the clock does not get the keyboard back after F3"
tasten F1
fenster_warten zonaklok-view "" >/dev/null || melde "F1 in the re-focused clock opened no viewer"
# The viewer gets a token of its own for the F1 that started it, not the clock's from its start.
# ($pid is the shell that runs the clock as the user; the viewer is the clock's child.)
betrachter=$(for kind in $(pgrep -P "$pid"); do pgrep -P "$kind" -x view.exe; done | head -n 1)
token=$(tr '\0' '\n' <"/proc/${betrachter:-0}/environ" 2>/dev/null | sed -n 's/^XDG_ACTIVATION_TOKEN=//p')
[ -n "$token" ] && [ "$token" != zk-starter ] || melde "the viewer's activation token: '$token'"
fokus_geben "$uhr_id" || melde "the clock does not get the keyboard back after F1"
bildschirm_foto "$artefakte/sway.png" || melde "no screenshot of sway"
fenster_liste de.zonaklok.zonaklok >"$artefakte/fenster.txt"
fenster_liste zonaklok-view >>"$artefakte/fenster.txt"
while IFS=$'\t' read -r id name fokus rand; do
    [ "$rand" = normal ] || melde "'$name' has border '$rand', expected sway's title bar"
done <"$artefakte/fenster.txt"

echo "== Return in the clock ends it"
tasten Return
warten_auf "$pid"
status=$?
[ "$status" -eq 0 ] || melde "the clock ended with $status after Return (124: it did not end)"
[ -z "$(fenster_id de.zonaklok.zonaklok "$titel_zaehler")" ] || melde "the meter outlived the clock"
[ ! -s "$artefakte/uhr.stderr" ] || melde "stderr: $(cat "$artefakte/uhr.stderr")"

[ $fehler -eq 0 ] && echo "sway desktop: all checks pass"
exit $fehler
