#!/usr/bin/env bash
# Idle cost of the clock on Wayland, under a private headless Weston: CPU time (from schedstat),
# wake-ups (context switches of all threads) and peak memory (VmHWM) of the clock over a stretch
# of idle running, and the compositor's CPU time meanwhile. Not a test: run it by hand.
# Usage: bench/leerlauf_wayland.sh [SECONDS [PROGRAM [ARGS...]]]   (default: 60 s, build/zonaklok)
# APP_ID names the window's app id for another program (default the clock's, de.zonaklok.zonaklok).
set -euo pipefail
cd "$(dirname "$0")/.."
dauer=${1:-60}
shift || true
if [ $# -gt 0 ]; then programm=("$@"); else programm=(build/zonaklok); fi
[ -x "${programm[0]}" ] || { echo "leerlauf_wayland: build ${programm[0]} first (make build)" >&2; exit 1; }
command -v weston >/dev/null || { echo "leerlauf_wayland: weston is missing (tools/install-deps)" >&2; exit 1; }
. tests/desktop/weston.sh
weston_starten 1024 768

"${programm[@]}" >/dev/null 2>&1 &
pid_programm=$!
weston_pids+=("$pid_programm")
fenster_warten "${APP_ID:-de.zonaklok.zonaklok}" >/dev/null || { echo "leerlauf_wayland: no window" >&2; exit 1; }
sleep 3 # past the start-up
pid_weston=${weston_pids[0]}

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
wechsel() { cat /proc/"$1"/task/*/status | awk -v a="^$2_ctxt_switches" '$0 ~ a {s += $2} END {print s}'; }

cpu0=$(cpu_ns "$pid_programm")
frei0=$(wechsel "$pid_programm" voluntary)
erzw0=$(wechsel "$pid_programm" nonvoluntary)
weston0=$(cpu_ns "$pid_weston")
sleep "$dauer"
cpu=$(($(cpu_ns "$pid_programm") - cpu0))
frei=$(($(wechsel "$pid_programm" voluntary) - frei0))
erzw=$(($(wechsel "$pid_programm" nonvoluntary) - erzw0))
weston=$(($(cpu_ns "$pid_weston") - weston0))
spitze=$(awk '/^VmHWM/ {print $2}' /proc/"$pid_programm"/status)
faeden=$(ls /proc/"$pid_programm"/task | wc -l)

awk -v c="$cpu" -v v="$frei" -v u="$erzw" -v w="$weston" -v d="$dauer" -v k="$spitze" -v f="$faeden" 'BEGIN {
    printf "over %d s idle, headless Weston 1024x768 (pixman)\n", d
    printf "  CPU time per minute:      %.1f ms\n", c / 1e6 * 60 / d
    printf "  wake-ups per second:      %.2f (voluntary %.2f, involuntary %.2f)\n", (v + u) / d, v / d, u / d
    printf "  peak resident memory:     %.1f MB\n", k / 1024
    printf "  threads:                  %d\n", f
    printf "  compositor CPU per minute: %.1f ms\n", w / 1e6 * 60 / d
}'
