#!/usr/bin/env bash
# The windows beside the clock under sway as it comes: tiling, which honours no smallest size. On
# 640x480 F3's week overview and the help viewer take half of the output each, less than they ask
# for, and draw themselves for that size: the window geometry each client last set (read from its
# protocol log, WAYLAND_DEBUG) is its tile; screenshots of both, with the floating clock put
# aside, for a person to look at. And on floating sway at 1366x768, F3 opens the full week.
set -u
uhr=$1
betrachter=$2
. "$(dirname "$0")/pruefung.sh"
artefakte=$(lauf_ordner "$3")
export TZ=Europe/Berlin
# The side windows in German, as their titles below (C.UTF-8 is in every glibc).
export LC_ALL=C.UTF-8 LANGUAGE=de
noetig sway swaymsg wtype jq grim setpriv
. "$(dirname "$0")/sway.sh"
unset ZONAKLOK_HOST
chmod 777 "$artefakte" # the clients run as the compositor's user and write their logs here
titel_uhr="Tarifstruktur (Inland)"
titel_woche="Zonaklok - Wochen"

# The last window geometry each toplevel of a protocol log set, by its title: one line
# "TITLE<TAB>WIDTHxHEIGHT" each (object ids are the log's own: one client a log).
geometrien() {
    sed -nE 's/.*-> xdg_surface@([0-9]+)\.get_toplevel\(new id xdg_toplevel@([0-9]+)\).*/T \2 \1/p
             s/.*-> xdg_toplevel@([0-9]+)\.set_title\("(.*)"\).*/N \1 \2/p
             s/.*-> xdg_surface@([0-9]+)\.set_window_geometry\(-?[0-9]+, -?[0-9]+, ([0-9]+), ([0-9]+)\).*/G \1 \2x\3/p' "$1" |
        awk '$1 == "T" { flaeche[$2] = $3 }
             $1 == "N" { name = $0; sub(/^N [0-9]+ /, "", name); titel[flaeche[$2]] = name }
             $1 == "G" { geometrie[$2] = $3 }
             END { for (f in geometrie) if (f in titel) print titel[f] "\t" geometrie[f] }'
}

# The geometry the log last set for the toplevel whose title holds TITLE.
geometrie_von() { geometrien "$1" | awk -F'\t' -v t="$2" 'index($1, t) { print $2; exit }'; }

# The content size sway gives the window (its tile less sway's title bar and border): WIDTHxHEIGHT.
kachel() {
    baum | jq -r --argjson id "$1" '.. | objects | select(.id? == $id)
        | "\(.window_rect.width)x\(.window_rect.height)"'
}

# Waits until the client's log shows the window drawn at the size (a configure is answered with a
# commit soon after it comes).
geometrie_warten() {
    local log=$1 titel=$2 soll=$3 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        [ "$(geometrie_von "$log" "$titel")" = "$soll" ] && return 0
        sleep 0.1
    done
    return 1
}

echo "== floating sway at 1366x768: F3 opens the full week"
sway_starten 1366 768 || { melde "sway"; exit 1; }
als_benutzer env WAYLAND_DEBUG=1 "$(benutzer_kopie "$uhr")" --at "1996-12-27 10:30:00" >"$artefakte/uhr1.stdout" \
    2>"$artefakte/uhr1.log" &
pid=$!
sway_pids+=("$pid")
uhr_id=$(fenster_warten de.zonaklok.zonaklok "$titel_uhr") || { melde "no clock window under sway"; exit 1; }
fokus_geben "$uhr_id" || melde "sway does not give the clock the keyboard"
tasten F3
fenster_warten de.zonaklok.zonaklok "$titel_woche" >/dev/null || melde "F3 opened no week overview"
geometrie_warten "$artefakte/uhr1.log" "$titel_woche" 792x657 ||
    melde "the week on 1366x768 is $(geometrie_von "$artefakte/uhr1.log" "$titel_woche"), not the full 792x657"
bildschirm_foto "$artefakte/schwebend_1366.png" || melde "no screenshot of sway"
sway_aufraeumen

echo "== tiling sway at 640x480: the week and the viewer in their tiles"
sway_starten 640 480 kacheln || { melde "sway"; exit 1; }
als_benutzer env WAYLAND_DEBUG=1 "$(benutzer_kopie "$uhr")" --at "1996-12-27 10:30:00" >"$artefakte/uhr2.stdout" \
    2>"$artefakte/uhr2.log" &
pid=$!
sway_pids+=("$pid")
uhr_id=$(fenster_warten de.zonaklok.zonaklok "$titel_uhr") || { melde "no clock window under sway"; exit 1; }
# The clock has a fixed size: sway lets it float.
[ "$(baum | jq -r --argjson id "$uhr_id" '.. | objects | select(.id? == $id) | .type')" = floating_con ] ||
    melde "sway tiles the clock"
fokus_geben "$uhr_id" || melde "sway does not give the clock the keyboard"
tasten F3
woche_id=$(fenster_warten de.zonaklok.zonaklok "$titel_woche") || melde "F3 opened no week overview"
# The viewer started apart from the clock, so that its protocol log is its own.
als_benutzer env WAYLAND_DEBUG=1 "$(benutzer_kopie "$betrachter")" Zonaklok.INF 2>"$artefakte/betrachter.log" &
sway_pids+=("$!")
betrachter_id=$(fenster_warten zonaklok-view "") || melde "no viewer window"
# The clock out of the way of the pictures: into sway's scratchpad.
als_benutzer swaymsg "[con_id=$uhr_id] move scratchpad" >/dev/null || melde "the clock cannot be put aside"
for fenster in "week:$woche_id:$artefakte/uhr2.log:$titel_woche" "viewer:$betrachter_id:$artefakte/betrachter.log:"; do
    IFS=: read -r name id log titel <<<"$fenster"
    [ -n "$id" ] || continue
    soll=$(kachel "$id")
    case $soll in
    [0-9]*x[0-9]*) ;;
    *) melde "sway tells no tile for the $name: '$soll'"; continue ;;
    esac
    [ "${soll%x*}" -lt 400 ] || melde "the $name's tile is $soll: no narrower than the window asks to be"
    if [ -z "$titel" ]; then
        # The viewer's one toplevel: its title is the book's.
        titel=$(geometrien "$log" | awk -F'\t' 'NR == 1 { print $1 }')
    fi
    geometrie_warten "$log" "$titel" "$soll" ||
        melde "the $name is drawn at $(geometrie_von "$log" "$titel"), not in its tile of $soll"
done
bildschirm_foto "$artefakte/gekachelt_640.png" || melde "no screenshot of sway"
fenster_liste de.zonaklok.zonaklok >"$artefakte/fenster.txt"
fenster_liste zonaklok-view >>"$artefakte/fenster.txt"

[ $fehler -eq 0 ] && echo "sway tiling: all checks pass"
exit $fehler
