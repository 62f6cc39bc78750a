#!/usr/bin/env bash
# Where the help viewer opens, under Xvfb at four screen sizes, without a window manager and under
# openbox: never outside the work area (the real frame measured), beside the clock where there is
# room for it. Then the viewer resized as a user would: the text re-wraps to the new width.
set -u
. "$(dirname "$0")/../desktop/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
. "$(dirname "$0")/../desktop/xvfb.sh"
noetig Xvfb xdotool xwininfo xprop import compare
titel_hilfe="^Zonaklok - (Hilfe|Help)$"

# Waits until the window's client area has the size.
warten_auf_groesse() {
    local id=$1 b=$2 h=$3 x y wb wh ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        read -r x y wb wh < <(fenster_geometrie "$id")
        [ "$wb" = "$b" ] && [ "$wh" = "$h" ] && return 0
        sleep 0.1
    done
    return 1
}

# One screen: opens the clock, F1 the viewer, and measures both. Sets uhr and hilfe_id.
platz_pruefen() {
    local breite=$1 hoehe=$2 wm=$3 raum=$4 name="$1x$2-$3" ul uo ur uu hl ho hr hu al ao ar au
    xvfb_starten "$breite" "$hoehe" || { melde "$name: Xvfb"; return 1; }
    if [ "$wm" = openbox ]; then
        openbox --sm-disable >/dev/null 2>&1 &
        xvfb_pids+=("$!")
        warten_auf_wm || { melde "$name: openbox did not start"; return 1; }
    fi
    "$programm" --at "1996-12-27 10:30:00" &
    uhr=$!
    local uhr_id
    uhr_id=$(fenster_finden "Tarifstruktur") || { melde "$name: no clock window"; return 1; }
    warten_auf_farbe "$uhr_id" 4 4 "srgb(204,204,204)" || melde "$name: the clock was not painted"
    xdotool windowfocus --sync "$uhr_id" >/dev/null 2>&1
    xdotool key F1
    hilfe_id=$(fenster_finden "$titel_hilfe") || { melde "$name: no help window after F1"; return 1; }
    warten_auf_farbe "$hilfe_id" 4 4 "srgb(255,255,255)" || melde "$name: the viewer was not painted"
    fenster_foto root "$artefakte/bildschirm-$name.png"

    read -r ul uo ur uu < <(aussen "$uhr_id")
    read -r hl ho hr hu < <(aussen "$hilfe_id")
    read -r al ao ab ah < <(zahlen -root _NET_WORKAREA)
    al=${al:-0} ao=${ao:-0} ar=$((al + ${ab:-$breite})) au=$((ao + ${ah:-$hoehe}))
    local ueber_b=$(( (hr < ur ? hr : ur) - (hl > ul ? hl : ul) )) ueber_h=$(( (hu < uu ? hu : uu) - (ho > uo ? ho : uo) ))
    local ueber=0
    [ "$ueber_b" -gt 0 ] && [ "$ueber_h" -gt 0 ] && ueber=$((ueber_b * ueber_h))
    echo "$name: work area $al,$ao-$ar,$au; clock $ul,$uo-$ur,$uu; viewer $hl,$ho-$hr,$hu; covered $ueber px"
    [ "$hl" -ge "$al" ] && [ "$ho" -ge "$ao" ] && [ "$hr" -le "$ar" ] && [ "$hu" -le "$au" ] ||
        melde "$name: the viewer $hl,$ho-$hr,$hu is not inside the work area $al,$ao-$ar,$au"
    [ "$raum" = ja ] && [ "$ueber" -ne 0 ] && melde "$name: the viewer covers $ueber pixels of the clock beside which it has room"
    return 0
}

schliessen() {
    kill "$uhr" 2>/dev/null
    warten_auf "$uhr" >/dev/null
    xvfb_aufraeumen
    xvfb_pids=()
}

for wm in ohne openbox; do
    command -v openbox >/dev/null || [ "$wm" = ohne ] || { echo "SKIP: openbox is missing"; continue; }
    platz_pruefen 1920 1080 "$wm" ja
    schliessen
    platz_pruefen 1366 768 "$wm" ja
    # The user drags the viewer's border: the picture follows the new size, the text re-wraps.
    if [ -n "${hilfe_id:-}" ]; then
        name="1366x768-$wm"
        fenster_foto "$hilfe_id" "$artefakte/hilfe-$name-vorher.png"
        # To the left edge first, so that the larger size is on the screen, where it can be seen.
        xdotool windowmove --sync "$hilfe_id" 0 0 >/dev/null 2>&1
        for groesse in "480 420" "720 600"; do
            read -r b h <<<"$groesse"
            xdotool windowsize --sync "$hilfe_id" "$b" "$h" >/dev/null 2>&1
            warten_auf_groesse "$hilfe_id" "$b" "$h" || melde "$name: the viewer did not take the size $b x $h"
            # The button strip at the new bottom, the scroll bar at the new right edge.
            warten_auf_farbe "$hilfe_id" 4 $((h - 4)) "srgb(204,204,204)" || melde "$name: no button strip at the bottom of $b x $h"
            warten_auf_farbe "$hilfe_id" $((b - 4)) 4 "srgb(204,204,204)" ||
                melde "$name: no scroll bar at the right edge of $b x $h"
            fenster_foto "$hilfe_id" "$artefakte/hilfe-$name-${b}x$h.png"
        done
        # Too small: the window stops at the viewer's minimum.
        if [ "$wm" = openbox ]; then
            xdotool windowsize --sync "$hilfe_id" 100 80 >/dev/null 2>&1
            read -r x y b h < <(fenster_geometrie "$hilfe_id")
            [ "$b" -ge 300 ] && [ "$h" -ge 150 ] || melde "$name: the viewer shrank to $b x $h"
        fi
    fi
    schliessen
    platz_pruefen 1024 768 "$wm" nein
    schliessen
    platz_pruefen 800 600 "$wm" nein
    schliessen
done

[ $fehler -eq 0 ] && echo "help viewer's place under Xvfb: all checks pass"
exit $fehler
