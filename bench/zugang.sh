#!/usr/bin/env bash
# What screen readers cost the clock, in a private session with its own session bus and the
# accessibility bus's launcher (at-spi2-core), an Xvfb and a headless Weston (both 1024x768) for
# the whole run. Not a test: run it by hand.
#  - The bus off (the clock asks and hears no): the clock beside the version before BEFORE, side
#    by side, on X11 and on Wayland: the first painted window on X11 (the two taking turns), CPU
#    time and wake-ups (voluntary context switches of all threads) over a stretch of idle
#    running, peak resident memory, shared libraries mapped.
#  - The bus on, a reader listening to every event (pyatspi, asking nothing back): the clock, a
#    stopped call meter (nothing in it changes) and zenity (GTK 3 with its accessibility bridge)
#    on X11: peak memory, wake-ups, libraries.
# Prints each round, then medians over the rounds with their range, and the ratio after/before.
# Usage: bench/zugang.sh BEFORE [ROUNDS [SECONDS [STARTS]]]   (defaults: 5 rounds, 30 s, 9 starts)
#   BEFORE: the program of a build without the accessibility support, e.g. built from
#   `git archive COMMIT | tar -x` (targets zonaklok zk_host_x11 zk_host_wayland zk_zeichnen).
set -euo pipefail
cd "$(dirname "$0")/.."
vorher=$(realpath "$1")
runden=${2:-5}
dauer=${3:-30}
starts=${4:-9}
nachher=$(realpath build/zonaklok)
startzeit=build/bench/bench_startzeit
for p in "$vorher" "$nachher" "$startzeit"; do
    [ -x "$p" ] || { echo "zugang: $p is missing (make build)" >&2; exit 1; }
done
for p in Xvfb weston zenity; do
    command -v "$p" >/dev/null || { echo "zugang: $p is missing (tools/install-deps)" >&2; exit 1; }
done
. tests/desktop/weston.sh
. tests/desktop/xvfb.sh
. tests/desktop/zugang_sitzung.sh
export TZ=Europe/Berlin
ergebnisse=$(mktemp)
beim_ende rm -f "$ergebnisse" "$ergebnisse".*

weston_starten 1024 768
wayland=$WAYLAND_DISPLAY
unset WAYLAND_DISPLAY
xvfb_starten 1024 768
XDG_RUNTIME_DIR_SITZUNG=$XDG_RUNTIME_DIR
sitzung_starten launcher

# Per thread "TID VOLUNTARY-SWITCHES CPU-NS": the sums over the threads alive at both ends of a
# stretch (a thread that ends takes its counts with it).
faeden() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null) $(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
    done
}
differenz() { awk 'NR == FNR {w[$1] = $2; c[$1] = $3; next} ($1 in w) {dw += $2 - w[$1]; dc += $3 - c[$1]}
                   !($1 in w) {dw += $2; dc += $3} END {print dw + 0, dc + 0}' "$1" "$2"; }
spitze() { awk '/^VmHWM/ {print $2}' /proc/"$1"/status; }
bibliotheken() { grep -oE '/[^ ]*\.so[.0-9]*$' /proc/"$1"/maps | sort -u | wc -l; }
median() { awk "$(cat bench/spanne.awk)"' {a[NR] = $1} END {print med(a, NR)}'; }

# Each build its own glyph cache, warm after its first start (a cold one would load the drawing
# module and count its libraries).
cache() { echo "$sitzung_ordner/cache-$(dirname "$1" | md5sum | cut -c1-8)"; }

# Starts the programs (one command a word list each, "x11:" or "wayland:" first), lets them run
# past their start, then idles for $dauer: per program "CPU-ms/min wake-ups/s peak-MB libraries".
leerlauf() {
    local pids=() pid eintrag art i befehl
    for eintrag in "$@"; do
        art=${eintrag%%:*}
        befehl=${eintrag#*:}
        if [ "$art" = wayland ]; then
            env -u DISPLAY WAYLAND_DISPLAY="$wayland" XDG_CACHE_HOME="$(cache "${befehl%% *}")" $befehl >/dev/null 2>&1 &
        else
            env -u WAYLAND_DISPLAY ZONAKLOK_HOST=x11 XDG_CACHE_HOME="$(cache "${befehl%% *}")" $befehl >/dev/null 2>&1 &
        fi
        pids+=("$!")
        sitzung_pids+=("$!")
    done
    sleep 4 # past the start-up and the question
    for i in "${!pids[@]}"; do faeden "${pids[i]}" >"$ergebnisse.$i"; done
    sleep "$dauer"
    for i in "${!pids[@]}"; do
        pid=${pids[i]}
        faeden "$pid" >"$ergebnisse.$i.ende"
        read -r dw dc < <(differenz "$ergebnisse.$i" "$ergebnisse.$i.ende")
        echo "$(( dc * 60 / dauer / 1000000 )) $(echo "$dw / $dauer" | bc -l) $(echo "$(spitze "$pid") / 1024" | bc -l) $(bibliotheken "$pid")"
    done
    beenden "${pids[@]}"
    wait "${pids[@]}" 2>/dev/null || true
}

runde() {
    local start_v=() start_n=() i
    zugang_schalten false
    for i in $(seq "$starts"); do
        start_v+=("$(env -u WAYLAND_DISPLAY XDG_CACHE_HOME="$(cache "$vorher")" "$startzeit" 4 4 "$vorher")")
        start_n+=("$(env -u WAYLAND_DISPLAY XDG_CACHE_HOME="$(cache "$nachher")" "$startzeit" 4 4 "$nachher")")
    done
    local x11 wl an
    x11=$(leerlauf "x11:$vorher" "x11:$nachher" | tr '\n' ' ')
    wl=$(leerlauf "wayland:$vorher" "wayland:$nachher" | tr '\n' ' ')
    zugang_schalten true
    leser lauschen $((dauer + 20)) >/dev/null &
    local lauscher=$!
    an=$(leerlauf "x11:$nachher" "x11:$nachher --meter" "x11:zenity --info --text=Zonaklok" | tr '\n' ' ')
    beenden "$lauscher"
    # start before, after | X11 before, after (4 each) | Wayland before, after | on: clock, meter, zenity
    echo "$(printf '%s\n' "${start_v[@]}" | median) $(printf '%s\n' "${start_n[@]}" | median) $x11 $wl $an"
}

printf "round | start ms before after | X11 idle CPU ms/min, wake-ups/s, peak MB, libs: before; after | Wayland: the same | bus on: clock; stopped meter; zenity\n"
for r in $(seq "$runden"); do
    zeile=$(runde)
    echo "$zeile" >>"$ergebnisse"
    echo "$r $zeile" | awk '{printf "%d | %.1f %.1f | %s %.2f %.1f %s; %s %.2f %.1f %s | %s %.2f %.1f %s; %s %.2f %.1f %s | %s %.2f %.1f %s; %s %.2f %.1f %s; %s %.2f %.1f %s\n",
        $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22, $23, $24, $25, $26, $27, $28, $29, $30, $31}'
done

echo
awk -v n="$runden" -v d="$dauer" -v s="$starts" "$(cat bench/spanne.awk)"'
function zeile(name, a, f) { printf "  %-52s " f " (" f "-" f ")\n", name, med(a, n), lo(a, n), hi(a, n) }
{ k++
  sv[k] = $1; sn[k] = $2; sr[k] = $2 / $1
  xcv[k] = $3; xwv[k] = $4; xmv[k] = $5; xbv[k] = $6; xcn[k] = $7; xwn[k] = $8; xmn[k] = $9; xbn[k] = $10
  xmr[k] = $9 / $5; xcr[k] = ($3 > 0) ? $7 / $3 : 1
  wcv[k] = $11; wwv[k] = $12; wmv[k] = $13; wbv[k] = $14; wcn[k] = $15; wwn[k] = $16; wmn[k] = $17; wbn[k] = $18
  wmr[k] = $17 / $13; wcr[k] = ($11 > 0) ? $15 / $11 : 1
  au[k] = $20; am[k] = $21; ab[k] = $22; zu[k] = $24; zm[k] = $25
  gw[k] = $28; gm[k] = $29; gb[k] = $30; aw[k] = $20; arw[k] = $21 / $29 }
END {
  printf "%d rounds, %d s idle each, %d starts: median (range)\n", n, d, s
  print "the bus off, before and after:"
  zeile("X11 first painted window, before (ms)", sv, "%.1f"); zeile("X11 first painted window, after (ms)", sn, "%.1f")
  zeile("X11 first painted window, after / before", sr, "%.2f")
  zeile("X11 idle CPU, before (ms/min)", xcv, "%.0f"); zeile("X11 idle CPU, after (ms/min)", xcn, "%.0f")
  zeile("X11 wake-ups/s, before", xwv, "%.2f"); zeile("X11 wake-ups/s, after", xwn, "%.2f")
  zeile("X11 peak memory, before (MB)", xmv, "%.1f"); zeile("X11 peak memory, after (MB)", xmn, "%.1f")
  zeile("X11 peak memory, after / before", xmr, "%.2f")
  zeile("X11 libraries, before", xbv, "%d"); zeile("X11 libraries, after", xbn, "%d")
  zeile("Wayland idle CPU, before (ms/min)", wcv, "%.0f"); zeile("Wayland idle CPU, after (ms/min)", wcn, "%.0f")
  zeile("Wayland wake-ups/s, before", wwv, "%.2f"); zeile("Wayland wake-ups/s, after", wwn, "%.2f")
  zeile("Wayland peak memory, before (MB)", wmv, "%.1f"); zeile("Wayland peak memory, after (MB)", wmn, "%.1f")
  zeile("Wayland peak memory, after / before", wmr, "%.2f")
  zeile("Wayland libraries, before", wbv, "%d"); zeile("Wayland libraries, after", wbn, "%d")
  print "the bus on, a reader listening (X11):"
  zeile("clock wake-ups/s", au, "%.2f"); zeile("clock peak memory (MB)", am, "%.1f"); zeile("clock libraries", ab, "%d")
  zeile("stopped meter wake-ups/s", zu, "%.2f"); zeile("stopped meter peak memory (MB)", zm, "%.1f")
  zeile("zenity wake-ups/s", gw, "%.2f"); zeile("zenity peak memory (MB)", gm, "%.1f"); zeile("zenity libraries", gb, "%d")
  zeile("clock / zenity peak memory", arw, "%.2f")
}' "$ergebnisse"
