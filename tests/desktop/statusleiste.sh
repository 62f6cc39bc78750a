#!/usr/bin/env bash
# The snippets of docs/statusleiste.md, read from that file, run by the real bars: i3blocks (its
# i3bar protocol on stdout), polybar under Xvfb (its log, a screenshot), waybar under a private
# headless sway (a screenshot, the class as the colour the test's style gives it). After each
# bar is killed, no zonaklok or jq it started may be left after 3 seconds.
set -u
programm=$1
doku=$2
artefakte=$3
mkdir -p "$artefakte"
rm -f "$artefakte"/*
export TZ=Europe/Berlin
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/sway.sh"
noetig i3blocks polybar waybar sway swaymsg grim jq Xvfb xdotool import convert setpriv

tmp=$(mktemp -d)
chmod 755 "$tmp"
leisten=()
aufraeumen() {
    local pid
    for pid in "${leisten[@]}"; do kill "$pid" 2>/dev/null; done
    sway_aufraeumen # first: xvfb_aufraeumen waits for every child
    xvfb_aufraeumen
    rm -rf "$tmp"
}
trap aufraeumen EXIT

# The snippets call zonaklok by name; a copy, so that an unprivileged user may run it too.
mkdir "$tmp/bin"
cp "$programm" "$tmp/bin/zonaklok"
chmod 755 "$tmp/bin" "$tmp/bin/zonaklok"
export PATH="$tmp/bin:$PATH"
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

# Kills the bar and waits up to 3 s for everything it started to end.
beenden_ohne_reste() {
    local name=$1 pid=$2 ende
    kill -TERM "$pid" 2>/dev/null
    ende=$(($(date +%s%N) + 3000000000))
    while [ "$(date +%s%N)" -lt $ende ] && [ -n "$(reste)" ]; do sleep 0.05; done
    [ -z "$(reste)" ] || { melde "$name: left behind after 3 s:"; reste; }
    reste | while read -r rest _; do kill -KILL "$rest"; done
    wait "$pid" 2>/dev/null
    true
}

# Waits until the command succeeds.
warte_bis() {
    local ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# What zonaklok writes for a command line of a snippet (zonaklok ARGS...) at a time of today,
# one line and not following.
erwartet() {
    local befehl=$1 uhrzeit=$2
    eval "set -- ${befehl#zonaklok }"
    local args=() a
    for a in "$@"; do [ "$a" = --follow ] || args+=("$a"); done
    "$tmp/bin/zonaklok" "${args[@]}" --at "$(date +%F) $uhrzeit"
}

# --- i3blocks: the i3bar protocol on stdout, one status line a second.
block ini "[zonaklok]" >"$tmp/i3blocks.conf"
befehl=$(sed -n 's/^command=//p' "$tmp/i3blocks.conf")
[ -n "$befehl" ] || melde "i3blocks: no block in $doku"
i3blocks -c "$tmp/i3blocks.conf" >"$tmp/i3blocks.out" 2>"$artefakte/i3blocks.log" &
i3blocks_pid=$!
leisten+=("$i3blocks_pid")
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
polybar -c "$tmp/polybar.ini" zk >"$artefakte/polybar.log" 2>&1 &
polybar_pid=$!
leisten+=("$polybar_pid")
# The text is drawn white on black: wait until the bar shows it.
weiss() { convert "$1" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:; }
polybar_text() {
    jetzt=$(date +%T)
    timeout 10 import -window root -crop 1000x40+0+0 +repage "$artefakte/polybar.png" 2>/dev/null &&
        [ "$(weiss "$artefakte/polybar.png")" -gt 200 ]
}
warte_bis polybar_text || melde "polybar: no text in the bar"
beenden_ohne_reste polybar "$polybar_pid"
grep -iE "warn|error" "$artefakte/polybar.log" && melde "polybar: warnings in its log"
echo "$(erwartet "$befehl" "$jetzt")" >"$artefakte/polybar.txt" # what the screenshot should show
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
"${benutzer_befehl[@]}" waybar -c "$tmp/waybar.json" -s "$tmp/waybar.css" >"$artefakte/waybar.log" 2>&1 &
waybar_pid=$!
leisten+=("$waybar_pid")
tarif=$("$tmp/bin/zonaklok" --format '{tarifzeit}')
farbe="srgb($((tarif * 10)),0,200)"
# Pixels of the module's colour, and white text on them.
gezeigt() {
    bildschirm_foto "$tmp/waybar.png" || return 1
    [ "$(convert "$tmp/waybar.png" -crop 1000x40+0+0 +repage -fill black +opaque "$farbe" -fill white -opaque "$farbe" \
        -format '%[fx:int(mean*w*h)]' info:)" -gt 500 ] &&
        [ "$(convert "$tmp/waybar.png" -crop 1000x40+0+0 +repage png:- | weiss -)" -gt 200 ] &&
        [ "$(convert "$tmp/waybar.png" -crop 1000x40+0+0 +repage -fill black +opaque 'srgb(0,200,0)' -fill white -opaque 'srgb(0,200,0)' \
            -format '%[fx:int(mean*w*h)]' info:)" -gt 500 ]
}
warte_bis gezeigt || melde "waybar: the module of class tarif$tarif or the jq module is not shown"
cp "$tmp/waybar.png" "$artefakte/waybar.png" 2>/dev/null
"$tmp/bin/zonaklok" --waybar >"$artefakte/waybar.txt" # what the screenshot should show
beenden_ohne_reste waybar "$waybar_pid"

[ $fehler -eq 0 ] && echo "i3blocks, polybar and waybar show the snippets of $doku and leave nothing behind"
exit $fehler
