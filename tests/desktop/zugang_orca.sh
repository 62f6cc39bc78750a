#!/usr/bin/env bash
# Orca itself reading the clock, on X11 under Xvfb with openbox in a private session (its own
# session bus, the accessibility bus on), its speech into its debug log: it names the window and
# the focused button, reads the lines of the face when asked by its own keys (flat review: the top
# line, then down to the time), and speaks the change of period at 18:00 once, the time never by
# itself.
# Usage: zugang_orca.sh ZONAKLOK ARTEFACTS
set -u
programm=$(realpath "$1")
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/zugang_sitzung.sh"
artefakte=$(lauf_ordner "$2")
noetig Xvfb openbox xdotool xprop orca
zugang_noetig
export TZ=Europe/Berlin LANGUAGE=de LANG=C.UTF-8
unset ZONAKLOK_HOST LC_ALL LC_MESSAGES

xvfb_starten 1024 768 || exit 1
openbox --sm-disable >/dev/null 2>&1 &
xvfb_pids+=("$!")
warten_auf_wm || { melde "openbox did not start"; exit 1; }
sitzung_starten launcher || exit 1
zugang_schalten true

"$programm" --at "1996-07-01 17:59:35" >"$artefakte/uhr.out" 2>"$artefakte/uhr.err" &
uhr=$!
sitzung_pids+=("$uhr")
id=$(fenster_finden Tarifstruktur) || { melde "no clock window"; exit 1; }
mkdir -p "$artefakte/orca"
protokoll=$artefakte/orca.log
# Orca refuses to start while another Orca of its user runs (it asks pgrep), as one may in a test
# beside this one: it runs in a process namespace of its own, where it is alone.
allein=(unshare --pid --fork --kill-child --mount-proc)
[ "$(id -u)" -eq 0 ] || allein=(unshare --user --map-root-user --pid --fork --kill-child --mount-proc)
"${allein[@]}" true 2>/dev/null || allein=()
"${allein[@]}" orca -u "$artefakte/orca" --debug-file "$protokoll" >"$artefakte/orca.out" 2>&1 &
sitzung_pids+=("$!")

# What Orca said so far, a line each.
gesagt() { grep -a "SPEECH OUTPUT:" "$protokoll" 2>/dev/null | sed "s/^.*SPEECH OUTPUT: '\([^']*\)'.*$/\1/"; }
sagt() {
    local muster=$1 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        gesagt | grep -qE "$muster" && return 0
        sleep 0.2
    done
    return 1
}

sagt "^Bildschirmleser an" || melde "Orca did not start"
sagt "^Tarifstruktur \(Inland\) der Deutschen TELEKOM ab Juli 1996" || melde "Orca did not name the clock's window"
sagt "^Fenster schließen" || melde "Orca did not name the focused button"
xdotool windowfocus --sync "$id" >/dev/null 2>&1
# Flat review: Insert+KP_7 the window's top line, KP_9 the next line, twice.
xdotool key Insert+KP_Home
sagt "^Tag Montag normaler Werktag$" || melde "Orca did not read the top line"
xdotool key KP_Prior
sagt "^Datum 01\.07\.1996$" || melde "Orca did not read the date's line"
xdotool key KP_Prior
sagt "^Uhrzeit (17:59:[345][0-9]|18:0[0-9]:[0-9]{2})$" || melde "Orca did not read the clock's time"
sagt "Freizeittarif" || melde "Orca did not speak the change of period at 18:00"
[ "$(gesagt | grep -c Freizeittarif)" = 1 ] || melde "the period said more than once: $(gesagt | grep Freizeittarif)"
# Orca listened while the clock ticked from 17:59:35 past 18:00: the time was said only when asked.
zeiten=$(gesagt | grep -E '(17:5|18:0)[0-9]:[0-9]{2}' | grep -v '^Uhrzeit ')
[ -z "$zeiten" ] || melde "Orca said the time by itself: $zeiten"
[ ! -s "$artefakte/uhr.err" ] || melde "the clock wrote on stderr: $(cat "$artefakte/uhr.err")"
gesagt >"$artefakte/gesagt.txt"

[ $fehler -eq 0 ] && echo "Orca reads the clock: all checks pass"
exit $fehler
