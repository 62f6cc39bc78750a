#!/usr/bin/env bash
# The snippets of docs/statusleiste.md, read from that file, run by the real bars: i3blocks (its
# i3bar protocol on stdout), polybar under Xvfb and waybar under a private headless sway (each a
# screenshot). The clock the snippets call runs from a fixed moment, and each bar's picture is
# compared with the same bar showing the line the clock writes for that moment (the one line of
# the command without --follow): what the bar should show. After each bar is killed, no zonaklok
# or jq it started may be left.
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$1
doku=$2
artefakte=$(lauf_ordner "$3")
export TZ=Europe/Berlin
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/sway.sh"
noetig i3blocks polybar waybar sway swaymsg grim jq Xvfb xdotool import convert compare setpriv

tmp_ordner tmp
chmod 755 "$tmp"

# The snippets call zonaklok by name: in $tmp/bin, a copy of the program (which an unprivileged
# user may run too) started at the moment; the minute's texts stay the same for a minute.
moment="1996-12-27 10:30:00"
mkdir "$tmp/bin"
cp "$programm" "$tmp/zonaklok"
chmod 755 "$tmp/bin" "$tmp/zonaklok"
export PATH="$tmp/bin:$PATH"
# The clock following from the moment, as the snippets start it.
folgend() {
    printf '#!/bin/sh\nexec %q "$@" --at %q\n' "$tmp/zonaklok" "$moment" >"$tmp/bin/zonaklok"
    chmod 755 "$tmp/bin/zonaklok"
}
# What the bar should show: the one line of the command without --follow at the moment; then it
# stays running as a follower would, until the bar ends it.
vorbild() {
    cat >"$tmp/bin/zonaklok" <<EOF
#!/bin/bash
args=()
for a in "\$@"; do [ "\$a" = --follow ] || args+=("\$a"); done
$(printf '%q' "$tmp/zonaklok") "\${args[@]}" --at $(printf '%q' "$moment") || exit
exec sleep infinity
EOF
    chmod 755 "$tmp/bin/zonaklok"
}
# Marks every process the bars start, to find what they leave behind.
export ZK_STATUSLEISTE_MARKE="statusleiste-$$"

# The fenced block of the given language that contains the marker text.
block() {
    awk -v sprache="$1" -v marke="$2" '
        $0 == "```" sprache { drin = 1; text = ""; next }
        $0 == "```" && drin { drin = 0; if (index(text, marke)) { printf "%s", text; exit } next }
        drin { text = text $0 "\n" }' "$doku"
}

# The zonaklok and jq processes with the mark.
reste() {
    local p
    for p in /proc/[0-9]*; do
        case "$(cat "$p/comm" 2>/dev/null)" in
        zonaklok | jq) tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "ZK_STATUSLEISTE_MARKE=$ZK_STATUSLEISTE_MARKE" &&
            echo "${p#/proc/} $(tr '\0' ' ' 2>/dev/null <"$p/cmdline")" ;;
        esac
    done
}

# Kills the bar and waits up to 10 s for the clocks and jq it started to end (they end at once, or
# jq at its next line and the clock after it; a loaded machine may be slow).
beenden_ohne_reste() {
    local name=$1 pid=$2 ende=$((SECONDS + 10))
    kill -TERM "$pid" 2>/dev/null
    while [ $SECONDS -lt $ende ] && [ -n "$(reste)" ]; do sleep 0.05; done
    [ -z "$(reste)" ] || { melde "$name: left behind after 10 s:"; reste; }
    reste | while read -r rest _; do kill -KILL "$rest"; done
    wait "$pid" 2>/dev/null
    true
}

# Ends a bar that showed the expected picture, and what it started.
vorbild_beenden() {
    beenden "$1"
    wait "$1" 2>/dev/null
    reste | while read -r rest _; do kill -KILL "$rest"; done
}

# Waits until the shot (a command writing the PNG named) shows more than one colour, passes the
# check given and stays the same from one shot to the next; the last one is in the file.
warten_auf_stilles_bild() {
    local foto=$1 datei=$2 vorher=${2%.png}-vorher.png ende=$((SECONDS + frist))
    shift 2
    while [ $SECONDS -lt $ende ]; do
        if "$foto" "$vorher" && [ "$(convert "$vorher" -format %k info:)" -gt 1 ] && "$@" "$vorher"; then
            sleep 0.5
            "$foto" "$datei" && [ "$(compare -metric AE "$vorher" "$datei" null: 2>&1)" = 0 ] && rm -f "$vorher" && return 0
        fi
        sleep 0.2
    done
    return 1
}

# Waits until the shot equals the picture.
warten_auf_gleiches_bild() {
    local foto=$1 referenz=$2 datei=$3 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        "$foto" "$datei" && [ "$(compare -metric AE "$referenz" "$datei" null: 2>&1)" = 0 ] && return 0
        sleep 0.2
    done
    return 1
}
immer() { true; }

# Waits until the command succeeds.
warte_bis() {
    local ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# What zonaklok writes for a command line of a snippet (zonaklok ARGS...) at a time of the
# moment's day, one line and not following.
erwartet() {
    local befehl=$1 uhrzeit=$2
    eval "set -- ${befehl#zonaklok }"
    local args=() a
    for a in "$@"; do [ "$a" = --follow ] || args+=("$a"); done
    "$tmp/zonaklok" "${args[@]}" --at "${moment%% *} $uhrzeit"
}

# --- i3blocks: the i3bar protocol on stdout, one status line a second.
block ini "[zonaklok]" >"$tmp/i3blocks.conf"
befehl=$(sed -n 's/^command=//p' "$tmp/i3blocks.conf")
[ -n "$befehl" ] || melde "i3blocks: no block in $doku"
folgend
i3blocks -c "$tmp/i3blocks.conf" >"$tmp/i3blocks.out" 2>"$artefakte/i3blocks.log" &
i3blocks_pid=$!
# Each status line is a JSON array of blocks, the second on: ",[...]"; ours is named zonaklok.
texte() { sed -n '2,$s/^[,[]\{0,1\}\(\[.*\]\)$/\1/p' "$tmp/i3blocks.out" | jq -r '.[] | select(.name == "zonaklok") | .full_text' 2>/dev/null; }
drei_zeilen() { [ "$(texte | wc -l)" -ge 3 ]; }
warte_bis drei_zeilen || { melde "i3blocks: fewer than three status lines"; cat "$tmp/i3blocks.out"; }
head -n 1 "$tmp/i3blocks.out" | jq -e '.version == 1' >/dev/null || melde "i3blocks: not the i3bar protocol"
texte >"$artefakte/i3blocks.txt"
beenden_ohne_reste i3blocks "$i3blocks_pid"
# The first line may be from before the block ran; two consecutive seconds after it.
zeile1=$(sed -n 2p "$artefakte/i3blocks.txt")
zeile2=$(sed -n 3p "$artefakte/i3blocks.txt")
[ "$zeile1" = "$(erwartet "$befehl" "${zeile1%% *}")" ] || melde "i3blocks: '$zeile1' is not zonaklok's line"
[ "$zeile2" = "$(erwartet "$befehl" "${zeile2%% *}")" ] || melde "i3blocks: '$zeile2' is not zonaklok's line"
[ "$(date -d "${zeile2%% *}" +%s)" -eq $(($(date -d "${zeile1%% *}" +%s) + 1)) ] ||
    melde "i3blocks: '$zeile1' and '$zeile2' are not consecutive seconds"

# --- polybar under Xvfb: the module in a bar at the top, its log free of warnings.
xvfb_starten 1000 200 || exit 1
{
    printf '[bar/zk]\nwidth = 100%%\nheight = 40\nbackground = #000000\nforeground = #ffffff\n'
    printf 'monitor = screen\nfont-0 = DejaVu Sans:size=14;3\nmodules-left = zonaklok\n\n'
    block ini "[module/zonaklok]"
} >"$tmp/polybar.ini"
befehl=$(sed -n 's/^exec = //p' "$tmp/polybar.ini")
[ -n "$befehl" ] || melde "polybar: no module in $doku"
polybar_foto() { timeout 10 import -window root -crop 1000x40+0+0 +repage "$1" 2>/dev/null; }
vorbild
polybar -c "$tmp/polybar.ini" zk >"$artefakte/polybar-vorbild.log" 2>&1 &
polybar_pid=$!
warten_auf_stilles_bild polybar_foto "$artefakte/polybar-vorbild.png" immer ||
    melde "polybar: no text in the bar for the line $(erwartet "$befehl" "${moment#* }")"
vorbild_beenden "$polybar_pid"
folgend
polybar -c "$tmp/polybar.ini" zk >"$artefakte/polybar.log" 2>&1 &
polybar_pid=$!
warten_auf_gleiches_bild polybar_foto "$artefakte/polybar-vorbild.png" "$artefakte/polybar.png" ||
    melde "polybar: the bar does not show what the command writes at $moment (polybar.png, polybar-vorbild.png)"
beenden_ohne_reste polybar "$polybar_pid"
grep -iE "warn|error" "$artefakte/polybar.log" && melde "polybar: warnings in its log"
erwartet "$befehl" "${moment#* }" >"$artefakte/polybar.txt" # what the pictures show
xvfb_aufraeumen

# --- waybar under a private headless sway (sway.sh), run as an unprivileged user when the test
# is root.
sway_starten 1000 300 || { melde "sway did not start"; exit 1; }
export HOME=$sway_laufzeit

# The configuration: the doc's module with its modules-* line, and the jq recipe beside it.
printf '{%s}' "$(block json '"custom/zonaklok"')" >"$tmp/modul.json"
printf '{%s}' "$(block json '"custom/zonaklok-jq"')" >"$tmp/jq.json"
jq -s '{layer: "top", position: "top", height: 40} + .[0] + .[1]
       | .["modules-right"] += ["custom/zonaklok-jq"]' "$tmp/modul.json" "$tmp/jq.json" >"$tmp/waybar.json" ||
    melde "waybar: the snippets are not JSON"
jq -e '.["modules-right"] | index("custom/zonaklok")' "$tmp/waybar.json" >/dev/null ||
    melde "waybar: the snippet does not put the module into modules-right"
# The class shown as a colour: period N gets the background rgb(N*10, 0, 200), the kind of day
# the text colour; the doc's own style comes first.
{
    block css "#custom-zonaklok" | sed 's/color: #6c6;/color: #ffffff;/'
    echo '* { font-family: "DejaVu Sans"; font-size: 16px; border: none; border-radius: 0; }'
    echo 'window#waybar { background: #000000; }'
    for n in $(seq 1 13); do echo "#custom-zonaklok.tarif$n { background: rgb($((n * 10)), 0, 200); color: #ffffff; }"; done
    echo '#custom-zonaklok-jq { background: #00c800; color: #ffffff; }'
} >"$tmp/waybar.css"
chmod 644 "$tmp"/waybar.*
waybar_foto() { bildschirm_foto "$1.ganz.png" && convert "$1.ganz.png" -crop 1000x40+0+0 +repage "$1" && rm -f "$1.ganz.png"; }
tarif=$("$tmp/zonaklok" --format '{tarifzeit}' --at "$moment")
# Both modules are there: a pixel of the module's colour and one of the jq module's.
farbe_da() { [ "$(convert "$2" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:maxima.r]' info:)" = 1 ]; }
beide_module() { farbe_da "srgb($((tarif * 10)),0,200)" "$1" && farbe_da 'srgb(0,200,0)' "$1"; }
waybar_starten() {
    "${benutzer_befehl[@]}" waybar -c "$tmp/waybar.json" -s "$tmp/waybar.css" >"$artefakte/$1.log" 2>&1 &
    waybar_pid=$!
}
vorbild
waybar_starten waybar-vorbild
warten_auf_stilles_bild waybar_foto "$artefakte/waybar-vorbild.png" beide_module ||
    melde "waybar: the module of class tarif$tarif or the jq module is not shown"
vorbild_beenden "$waybar_pid"
folgend
waybar_starten waybar
warten_auf_gleiches_bild waybar_foto "$artefakte/waybar-vorbild.png" "$artefakte/waybar.png" ||
    melde "waybar: the bar does not show what the commands write at $moment (waybar.png, waybar-vorbild.png)"
"$tmp/zonaklok" --waybar --at "$moment" >"$artefakte/waybar.txt" # what the pictures show
beenden_ohne_reste waybar "$waybar_pid"

[ $fehler -eq 0 ] && echo "i3blocks, polybar and waybar show the snippets of $doku and leave nothing behind"
exit $fehler
