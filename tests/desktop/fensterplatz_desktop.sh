#!/usr/bin/env bash
# Where the windows the clock opens lie under openbox: the clock, then F2 (the call meter), F3
# (the week overview) and F1 (the help viewer), on a 640x480 screen and on a 1920x1080 screen at
# Xft.dpi 192 (scale 2). Each frame, the window manager's decoration counted, lies inside the
# work area and below the clock's upper panels (nothing fits beside the clock on either screen);
# the place the clock hands the viewer is the clock frame's real place, followed by the meter's and
# the week overview's. Screenshots of each window
# as it opens and of the whole screen go to the artefacts.
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$1
artefakte=$(lauf_ordner "$2")
export TZ=Europe/Berlin
# The side windows in German, as their titles below (C.UTF-8 is in every glibc).
export LC_ALL=C.UTF-8 LANGUAGE=de
. "$(dirname "$0")/xvfb.sh"
noetig Xvfb openbox xdotool xwininfo xprop xrdb import

titel_uhr="Tarifstruktur"
titel_zaehler="^Zonaklok - Gebührenzähler$"
titel_woche="^Zonaklok - Wochenübersicht$"
titel_hilfe="^Zonaklok - (Hilfe|Help)$"

# Presses a key in the clock's window and waits for the window with that title.
oeffnen() {
    local taste=$1 titel=$2
    xdotool windowfocus --sync "$uhr_id" >/dev/null 2>&1
    xdotool key "$taste"
    fenster_finden "$titel"
}

# A screen: WIDTH HEIGHT DPI, and how far (pixels) the meter may reach over the upper panels
# where it cannot fit below them.
pruefen() {
    local breite=$1 hoehe=$2 dpi=$3 ueber_zaehler=$4 name="$1x$2-dpi$3"
    xvfb_starten "$breite" "$hoehe" || { melde "$name: Xvfb"; return 1; }
    echo "Xft.dpi: $dpi" | xrdb -merge
    openbox --sm-disable >/dev/null 2>&1 &
    xvfb_pids+=("$!")
    warten_auf_wm || { melde "$name: openbox did not start"; return 1; }
    "$programm" --at "1996-12-27 10:30:00" &
    uhr=$!
    uhr_id=$(fenster_finden "$titel_uhr") || { melde "$name: no clock window"; return 1; }
    warten_auf_farbe "$uhr_id" 4 4 "srgb(204,204,204)" || melde "$name: the clock was not painted"
    local zaehler_id woche_id hilfe_id
    # Each window painted before the next key: the window manager focuses a new window once it
    # is shown, and a key pressed meanwhile would go there.
    zaehler_id=$(oeffnen F2 "$titel_zaehler") || { melde "$name: F2 opened no meter"; return 1; }
    warten_auf_farbe "$zaehler_id" 4 4 "srgb(204,204,204)" || melde "$name: the meter was not painted"
    fenster_foto "$zaehler_id" "$artefakte/zaehler-$name.png"
    woche_id=$(oeffnen F3 "$titel_woche") || { melde "$name: F3 opened no week overview"; return 1; }
    warten_auf_farbe "$woche_id" 4 4 "srgb(204,204,204)" || melde "$name: the week overview was not painted"
    fenster_foto "$woche_id" "$artefakte/woche-$name.png"
    hilfe_id=$(oeffnen F1 "$titel_hilfe") || { melde "$name: F1 opened no viewer"; return 1; }
    warten_auf_farbe "$hilfe_id" 4 4 "srgb(255,255,255)" || melde "$name: the viewer was not painted"
    fenster_foto root "$artefakte/bildschirm-$name.png"

    local al ao ab ah ar au ul uo ur uu
    read -r al ao ab ah < <(zahlen -root _NET_WORKAREA)
    al=${al:-0} ao=${ao:-0} ar=$((al + ${ab:-$breite})) au=$((ao + ${ah:-$hoehe}))
    read -r ul uo ur uu < <(aussen "$uhr_id")

    # The clock's place in the viewer's environment: its real frame (to the scale's rounding),
    # and the height of its title and upper panels.
    local pid platz pl pu pb ph frei skala=$((dpi / 96))
    pid=$(xprop -id "$hilfe_id" _NET_WM_PID 2>/dev/null | sed -n 's/.*= //p')
    platz=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^ZONAKLOK_UHR_PLATZ=//p')
    IFS=, read -r pl pu pb ph frei <<<"${platz%%;*}"
    echo "$name: work area $al,$ao-$ar,$au; clock $ul,$uo-$ur,$uu; handed to the viewer: $platz"
    if [ -z "$frei" ]; then
        melde "$name: the viewer was handed no place of the upper panels ('$platz')"
        return 1
    fi
    local abweichung
    for abweichung in $((pl - ul)) $((hoehe - pu - ph - uo)) $((pl + pb - ur)) $((hoehe - pu - uu)); do
        [ "${abweichung#-}" -lt "$skala" ] ||
            melde "$name: the clock's place handed over ($platz) is not its frame $ul,$uo-$ur,$uu"
    done
    local panele=$((uo + frei))
    [ "$frei" -gt 0 ] && [ "$panele" -lt "$uu" ] || melde "$name: upper panels $frei high in a clock $uo-$uu"
    # Then the windows open before the viewer, as they lie (LEFT,BOTTOM,WIDTH,HEIGHT, each edge
    # to the scale's rounding), in the order they opened.
    local gereicht id l o r u gl gu gb gh
    IFS=';' read -r -a gereicht <<<"${platz#*;}"
    [ "${#gereicht[@]}" -eq 2 ] || melde "$name: the viewer was handed '${platz#*;}' for the meter and the week overview"
    for id in "$zaehler_id" "$woche_id"; do
        read -r l o r u < <(aussen "$id")
        IFS=, read -r gl gu gb gh <<<"${gereicht[0]:-,,,}"
        gereicht=("${gereicht[@]:1}")
        for abweichung in $((gl - l)) $((hoehe - gu - gh - o)) $((gl + gb - r)) $((hoehe - gu - u)); do
            [ "${abweichung#-}" -lt "$skala" ] ||
                melde "$name: the window at $l,$o-$r,$u handed to the viewer as $gl,$gu,$gb,$gh"
        done
    done

    local art erlaubt
    for art in zaehler woche hilfe; do
        eval "id=\$${art}_id"
        read -r l o r u < <(aussen "$id")
        echo "$name: $art $l,$o-$r,$u"
        [ "$l" -ge "$al" ] && [ "$o" -ge "$ao" ] && [ "$r" -le "$ar" ] && [ "$u" -le "$au" ] ||
            melde "$name: the $art's frame $l,$o-$r,$u is not inside the work area $al,$ao-$ar,$au"
        erlaubt=0
        [ "$art" = zaehler ] && erlaubt=$ueber_zaehler
        [ $((panele - o)) -le "$erlaubt" ] ||
            melde "$name: the $art's frame $l,$o-$r,$u reaches $((panele - o)) pixels over the clock's upper panels (ending at $panele)"
    done
    kill "$uhr" "$pid" 2>/dev/null
    warten_auf "$uhr" >/dev/null
    # The viewer is the clock's child, not this script's: its end is only seen.
    warten_auf "$pid" >/dev/null 2>&1
    xvfb_aufraeumen
    xvfb_pids=()
}

# On 640x480 the meter (246 pixels and its frame) cannot fit below the panels: it may reach 12
# pixels over their lower edge, no more.
pruefen 640 480 96 12
pruefen 1920 1080 192 0

[ $fehler -eq 0 ] && echo "the windows' places under openbox: all checks pass"
exit $fehler
