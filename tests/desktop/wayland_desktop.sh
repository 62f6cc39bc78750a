#!/usr/bin/env bash
# The clock and the viewer on Wayland, under a private headless Weston: the clock finds Wayland on
# its own, opens its window with title, app id and size, shows the same face as its screenshot
# option, ticks, and ends on SIGTERM without a word on stderr; on a doubled output it draws at
# twice the size; a lost compositor and one that cannot be reached each give one line. The
# viewer opens its book; two frames of one program come and go on their own. Started again and
# again, every window lies below Weston's panel with its title bar. Weston's headless
# back end has no seat, so keys and the pointer are tested on the host's translations
# (wayland_test).
set -u
. "$(dirname "$0")/pruefung.sh"
uhr=$1
betrachter=$2
zwei_rahmen=$3
artefakte=$(lauf_ordner "$4")
export TZ=Europe/Berlin
if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null; then
    echo "SKIP: weston is not installed (tools/install-deps)"
    exit 77
fi
. "$(dirname "$0")/weston.sh"
unset ZONAKLOK_HOST
moment="1996-12-27 10:30:00"

# The clock's face as its screenshot option draws it, time row blacked out in both pictures
# (the window's clock runs on). skala: the drawing scale.
vergleiche_mit_bildschirmfoto() {
    local fenster=$1 skala=$2 name=$3 ccy=338
    "$uhr" --screenshot "$artefakte/$name-referenz.png" --at "$moment" --layout 768 --scale "$skala" ||
        melde "--screenshot failed"
    for bild in "$fenster" "$artefakte/$name-referenz.png"; do
        convert "$bild" -fill black \
            -draw "rectangle $((90 * skala)),$(((ccy - 290) * skala)) $((300 * skala)),$(((ccy - 262) * skala))" \
            "$bild.ohne-zeit.png"
    done
    local unterschied
    unterschied=$(compare -metric AE "$fenster.ohne-zeit.png" "$artefakte/$name-referenz.png.ohne-zeit.png" null: 2>&1)
    [ "$unterschied" = "0" ] || melde "$name: the window differs from --screenshot in $unterschied pixels"
}

echo "== the clock on a 1024x768 output"
weston_starten 1024 768 || { melde "Weston"; exit 1; }
"$uhr" --at "$moment" 2>"$artefakte/uhr.stderr" &
pid=$!
if lage=$(fenster_warten de.zonaklok.zonaklok); then
    read -r x0 y0 x1 y1 <<<"$lage"
    # The client area of 510x338 with the window's own border and title bar.
    [ "$((x1 - x0))x$((y1 - y0))" = "518x366" ] || melde "window $((x1 - x0))x$((y1 - y0)), expected 518x366"
    titel=$(fenster_titel de.zonaklok.zonaklok)
    [ "$titel" = "Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996" ] || melde "title '$titel'"
    foto="$artefakte/uhr-wayland.png"
    warten_auf_farbe de.zonaklok.zonaklok 4 4 "srgb(204,204,204)" "$foto" || melde "window not painted"
    bildschirm_foto "$artefakte/bildschirm-wayland.png" || melde "no screenshot of the output"
    # No drawing toolkit: the window system draws the title bar itself.
    toolkit=$(grep -oE 'lib(cairo|pango|harfbuzz|glib|gio|gobject|dbus|systemd|gcrypt|X11|xcb|decor)[^ /]*' "/proc/$pid/maps" | sort -u)
    [ -z "$toolkit" ] || melde "the Wayland clock maps $(echo $toolkit)"
    vergleiche_mit_bildschirmfoto "$foto" 1 uhr-wayland

    # The clock ticks: the time row changes within a few seconds.
    zeit_vorher="$artefakte/zeit-vorher.png"
    convert "$foto" -crop "120x24+80+48" +repage "$zeit_vorher"
    getickt=0
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        fenster_foto de.zonaklok.zonaklok "$artefakte/uhr-spaeter.png" &&
            convert "$artefakte/uhr-spaeter.png" -crop "120x24+80+48" +repage "$artefakte/zeit-nachher.png" &&
            [ "$(compare -metric AE "$zeit_vorher" "$artefakte/zeit-nachher.png" null: 2>&1)" != "0" ] &&
            { getickt=1; break; }
        sleep 0.2
    done
    [ $getickt -eq 1 ] || melde "the time did not advance"

    kill -TERM "$pid"
    warten_auf "$pid"
    status=$?
    [ "$status" -eq 143 ] || melde "exit status $status after SIGTERM, expected 143"
    [ ! -s "$artefakte/uhr.stderr" ] || melde "stderr: $(cat "$artefakte/uhr.stderr")"
    [ -z "$(fenster_lage de.zonaklok.zonaklok)" ] || melde "the window outlived the clock"
else
    melde "no clock window on Wayland"
    kill "$pid"
fi

echo "== the viewer"
"$betrachter" Zonaklok.INF 2>"$artefakte/view.stderr" &
pid=$!
if lage=$(fenster_warten zonaklok-view); then
    titel=$(fenster_titel zonaklok-view)
    [ -n "$titel" ] || melde "the viewer's window has no title"
    foto="$artefakte/view-wayland.png"
    fenster_foto zonaklok-view "$foto" || melde "no screenshot of the viewer"
    farben=$(convert "$foto" -format "%k" info: 2>/dev/null)
    [ "${farben:-0}" -gt 2 ] || melde "the viewer shows $farben colours: nothing drawn"
    kill -TERM "$pid"
    warten_auf "$pid" >/dev/null
    [ ! -s "$artefakte/view.stderr" ] || melde "viewer stderr: $(cat "$artefakte/view.stderr")"
else
    melde "no viewer window on Wayland"
    kill "$pid"
fi

echo "== two frames in one program"
rm -f "$artefakte/erstes-schliessen"
"$zwei_rahmen" "$artefakte/erstes-schliessen" 2>"$artefakte/zwei.stderr" &
pid=$!
if fenster_warten zk-zwei-rahmen "Erstes Fenster" >/dev/null && fenster_warten zk-zwei-rahmen "Zweites Fenster" >/dev/null &&
    warten_auf_farbe zk-zwei-rahmen 10 10 "srgb(128,128,128)" "$artefakte/zweites.png" 1 "Zweites Fenster"; then
    # The compositor places them, the second on top, maybe over the first: the first is looked
    # at in a corner the second (with its title bar and shadow) leaves free. Both are shown now,
    # where the compositor keeps them.
    read -r e0 e1 e2 e3 <<<"$(klient_lage zk-zwei-rahmen "Erstes Fenster")"
    read -r z0 z1 z2 z3 <<<"$(klient_lage zk-zwei-rahmen "Zweites Fenster")"
    probe=""
    for ecke in "10 10" "$((e2 - e0 - 11)) 10" "10 $((e3 - e1 - 11))" "$((e2 - e0 - 11)) $((e3 - e1 - 11))"; do
        read -r px py <<<"$ecke"
        sx=$((e0 + px)) sy=$((e1 + py))
        if [ $sx -lt $((z0 - 40)) ] || [ $sx -ge $((z2 + 40)) ] || [ $sy -lt $((z1 - 60)) ] || [ $sy -ge $((z3 + 40)) ]; then
            probe="$px $py"
            break
        fi
    done
    if [ -n "$probe" ]; then
        read -r px py <<<"$probe"
        warten_auf_farbe zk-zwei-rahmen "$px" "$py" "srgb(0,0,255)" "$artefakte/erstes.png" 1 "Erstes Fenster" ||
            melde "the first frame does not show its own picture"
    else
        echo "note: the second frame covers the first; its picture is not looked at"
    fi
    # The first closes; the second stays and still shows its picture.
    touch "$artefakte/erstes-schliessen"
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ] && [ "$(fenster_anzahl zk-zwei-rahmen)" != 1 ]; do sleep 0.1; done
    [ "$(fenster_anzahl zk-zwei-rahmen)" = 1 ] || melde "$(fenster_anzahl zk-zwei-rahmen) frames after the first closed"
    [ -n "$(fenster_lage zk-zwei-rahmen "Zweites Fenster")" ] || melde "the second frame went with the first"
    warten_auf_farbe zk-zwei-rahmen 10 10 "srgb(128,128,128)" "$artefakte/zweites-allein.png" 1 "Zweites Fenster" ||
        melde "the second frame lost its picture when the first closed"
    kill -TERM "$pid"
    warten_auf "$pid" >/dev/null
    [ ! -s "$artefakte/zwei.stderr" ] || melde "stderr of two frames: $(cat "$artefakte/zwei.stderr")"
else
    melde "not two frames on Wayland, the second painted"
    kill "$pid"
fi

echo "== the lost connection"
"$uhr" --at "$moment" 2>"$artefakte/verloren.stderr" &
pid=$!
if fenster_warten de.zonaklok.zonaklok >/dev/null; then
    kill -TERM "${weston_pids[@]}"
    warten_auf "$pid"
    status=$?
    [ "$status" -eq 1 ] || melde "exit status $status when the compositor went away, expected 1"
    [ "$(cat "$artefakte/verloren.stderr")" = "zonaklok: the display connection was lost" ] ||
        melde "on a lost connection: '$(cat "$artefakte/verloren.stderr")'"
else
    melde "no clock window before the compositor went away"
    kill "$pid"
fi
weston_aufraeumen

echo "== below the panel: the whole window in the work area, start after start (1366x768)"
# Weston places a new window at random in its work area by the window's surface: the title bar
# and border drawn in it are placed with it, and the viewer, taller than the work area, is made
# to fit it.
weston_starten 1366 768 || { melde "Weston at 1366x768"; exit 1; }
leiste=""
ende=$((SECONDS + frist))
while [ -z "$leiste" ] && [ $SECONDS -lt $ende ]; do leiste=$(leiste_lage); [ -n "$leiste" ] || sleep 0.1; done
# Starts the command ANZAHL times, each time looking where the application's window lies: its
# surface BREITE wide, the client area with the title bar and border the window draws around it.
unter_der_leiste() {
    local app=$1 anzahl=$2 breite=$3 name=${4##*/} i pid lage
    shift 3
    for ((i = 1; i <= anzahl; ++i)); do
        "$@" 2>"$artefakte/leiste.stderr" &
        pid=$!
        if lage=$(fenster_warten "$app"); then
            read -r x0 y0 x1 y1 <<<"$lage"
            [ "$y0" -ge "$leiste_unten" ] ||
                melde "$name $2 start $i: the window's top at $y0, under the panel (to $leiste_unten)"
            [ "$x0" -ge 0 ] && [ "$x1" -le 1366 ] && [ "$y1" -le 768 ] ||
                melde "$name $2 start $i: the window at $lage, not wholly on the output"
            [ $((x1 - x0)) -eq "$breite" ] ||
                melde "$name $2 start $i: the window's surface is $((x1 - x0)) wide, not $breite with its border"
            [ "$i" -eq 1 ] && [ "$app" = zonaklok-view ] && bildschirm_foto "$artefakte/unter-der-leiste.png"
        else
            melde "$name $2: no window"
        fi
        kill -TERM "$pid"
        warten_auf "$pid" >/dev/null
        [ ! -s "$artefakte/leiste.stderr" ] || melde "$name $2: stderr: $(cat "$artefakte/leiste.stderr")"
        local ende=$((SECONDS + frist))
        while [ -n "$(fenster_lage "$app")" ] && [ $SECONDS -lt $ende ]; do sleep 0.1; done
    done
}
if [ -n "$leiste" ]; then
    read -r _ leiste_unten <<<"$leiste"
    unter_der_leiste zonaklok-view 5 648 "$betrachter" Zonaklok.INF
    unter_der_leiste de.zonaklok.zonaklok 3 518 "$uhr" --at "$moment"
    unter_der_leiste de.zonaklok.zonaklok 3 800 "$uhr" --week --at "$moment"
    unter_der_leiste de.zonaklok.zonaklok 2 408 "$uhr" --meter --at "$moment"
else
    melde "Weston shows no panel: where the title bar lies is not seen"
fi
weston_aufraeumen

echo "== a compositor that cannot be reached"
laufzeit=$(mktemp -d)
XDG_RUNTIME_DIR=$laufzeit WAYLAND_DISPLAY=zk-nirgends ZONAKLOK_HOST=wayland "$uhr" --at "$moment" \
    >"$artefakte/nirgends.stdout" 2>"$artefakte/nirgends.stderr"
meldung=$(cat "$artefakte/nirgends.stderr")
[ "$(wc -l <"$artefakte/nirgends.stderr")" -eq 1 ] || melde "not one line on stderr: '$meldung'"
case $meldung in
*"cannot reach the Wayland display zk-nirgends"*) ;;
*) melde "unreachable compositor: '$meldung'" ;;
esac
# A display name of 100 KB is repeated cut short, on one line.
lang="zk-$(head -c 100000 /dev/zero | tr '\0' x)"
XDG_RUNTIME_DIR=$laufzeit WAYLAND_DISPLAY=$lang ZONAKLOK_HOST=wayland "$uhr" --at "$moment" \
    >/dev/null 2>"$artefakte/lang.stderr"
[ "$(wc -l <"$artefakte/lang.stderr")" -eq 1 ] && [ "$(wc -c <"$artefakte/lang.stderr")" -lt 300 ] ||
    melde "a long WAYLAND_DISPLAY gives $(wc -c <"$artefakte/lang.stderr") bytes on stderr"
# Control characters in it come out escaped, never raw to the terminal.
XDG_RUNTIME_DIR=$laufzeit WAYLAND_DISPLAY=$'zk-\e[31mrot' ZONAKLOK_HOST=wayland "$uhr" --at "$moment" \
    >/dev/null 2>"$artefakte/steuer.stderr"
! grep -q $'\e' "$artefakte/steuer.stderr" || melde "an escape sequence in WAYLAND_DISPLAY reached stderr raw"
rmdir "$laufzeit"

echo "== the clock on a doubled output (1024x768 logical at scale 2)"
weston_starten 1024 768 2 || { melde "Weston at scale 2"; exit 1; }
"$uhr" --at "$moment" 2>"$artefakte/uhr2.stderr" &
pid=$!
if lage=$(fenster_warten de.zonaklok.zonaklok); then
    read -r x0 y0 x1 y1 <<<"$lage"
    [ "$((x1 - x0))x$((y1 - y0))" = "518x366" ] || melde "at scale 2: $((x1 - x0))x$((y1 - y0)) logical, expected 518x366"
    foto="$artefakte/uhr-wayland-2.png"
    warten_auf_farbe de.zonaklok.zonaklok 8 8 "srgb(204,204,204)" "$foto" 2 || melde "window not painted at scale 2"
    [ "$(identify -format %wx%h "$foto")" = "1020x676" ] || melde "at scale 2: $(identify -format %wx%h "$foto") pixels"
    vergleiche_mit_bildschirmfoto "$foto" 2 uhr-wayland-2
    kill -TERM "$pid"
    warten_auf "$pid" >/dev/null
    [ ! -s "$artefakte/uhr2.stderr" ] || melde "stderr at scale 2: $(cat "$artefakte/uhr2.stderr")"
else
    melde "no clock window at scale 2"
    kill "$pid"
fi
weston_aufraeumen

[ $fehler -eq 0 ] && echo "wayland desktop: all checks pass"
exit $fehler
