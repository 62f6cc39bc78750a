#!/usr/bin/env bash
# The cost of zonaklok --json --follow as a status bar runs it: wake-ups per second (voluntary
# context switches: the process slept and was woken), CPU time per record and peak memory, over
# a stretch of running into a pipe. The goal: at most 1.1 wake-ups a second. Not a test: run it
# by hand.   Usage: bench/folgen.sh [SECONDS [PROGRAM]]   (default: 30 s, build/zonaklok)
set -euo pipefail
cd "$(dirname "$0")/.."
dauer=${1:-30}
programm=${2:-build/zonaklok}
[ -x "$programm" ] || { echo "folgen: build $programm first (make build)" >&2; exit 1; }

fifo=$(mktemp -u)
mkfifo "$fifo"
trap 'kill "$pid" 2>/dev/null; rm -f "$fifo"' EXIT
"$programm" --json --follow >"$fifo" &
pid=$!
zeilen=$(mktemp)
wc -l <"$fifo" >"$zeilen" &
sleep 2 # past the start-up

cpu_ns() { awk '{print $1}' /proc/"$1"/schedstat; }
wechsel() { awk -v a="^$2_ctxt_switches" '$0 ~ a {print $2}' /proc/"$1"/status; }
cpu0=$(cpu_ns "$pid"); frei0=$(wechsel "$pid" voluntary)
sleep "$dauer"
cpu=$(( $(cpu_ns "$pid") - cpu0 )); frei=$(( $(wechsel "$pid" voluntary) - frei0 ))
spitze=$(awk '/^VmHWM/ {print $2}' /proc/"$pid"/status)
kill -TERM "$pid"; wait "$pid" || true; wait

awk -v d="$dauer" -v c="$cpu" -v f="$frei" -v s="$spitze" -v z="$(cat "$zeilen")" 'BEGIN {
    printf "over %d s: %.2f wake-ups/s, %.0f us CPU per second, %d records, peak RSS %.1f MB\n", d, f / d, c / d / 1000, z, s / 1024 }'
rm -f "$zeilen"
