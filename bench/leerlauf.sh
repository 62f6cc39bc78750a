#!/usr/bin/env bash
# Idle cost of a window beside `xclock -digital -update 1` in the same Xvfb: CPU time (from
# schedstat: utime/stime move in 10 ms steps only), wake-ups (context switches of all threads)
# and peak memory (VmHWM), over a stretch of idle running. Not a test: run it by hand.
# Usage: bench/leerlauf.sh [SECONDS [PROGRAM [ARGS...]]]   (default: 60 s, the window system demo)
set -euo pipefail
cd "$(dirname "$0")/.."
dauer=${1:-60}
shift || true
if [ $# -gt 0 ]; then programm=("$@"); else programm=(build/tests/platform/zk_fensterdemo); fi
[ -x "${programm[0]}" ] || { echo "leerlauf: build ${programm[0]} first (make build)" >&2; exit 1; }
. tests/desktop/xvfb.sh
xvfb_starten 1024 768

"${programm[@]}" >/dev/null 2>&1 &
pid_programm=$!
xclock -digital -update 1 >/dev/null 2>&1 &
pid_xclock=$!
xvfb_pids+=("$pid_programm" "$pid_xclock")
sleep 3 # past the start-up

# CPU nanoseconds and context switches (voluntary: the process slept and was woken; involuntary:
# preempted, which depends on the machine's load) summed over all threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
wechsel() { cat /proc/"$1"/task/*/status | awk -v a="^$2_ctxt_switches" '$0 ~ a {s += $2} END {print s}'; }
spitze_kb() { awk '/^VmHWM/ {print $2}' /proc/"$1"/status; }
faeden() { ls /proc/"$1"/task | wc -l; }

declare -A cpu0 frei0 erzw0
for pid in "$pid_programm" "$pid_xclock"; do
    cpu0[$pid]=$(cpu_ns "$pid")
    frei0[$pid]=$(wechsel "$pid" voluntary)
    erzw0[$pid]=$(wechsel "$pid" nonvoluntary)
done
sleep "$dauer"

printf "%-15s %10s %14s %16s %17s %11s %7s\n" "over ${dauer} s" "CPU ms/min" "switches/min" "voluntary/tick" "involuntary/tick" "peak RSS MB" "threads"
zeile() {
    local name=$1 pid=$2 takt_ms=$3
    local cpu=$(( $(cpu_ns "$pid") - cpu0[$pid] ))
    local frei=$(( $(wechsel "$pid" voluntary) - frei0[$pid] ))
    local erzw=$(( $(wechsel "$pid" nonvoluntary) - erzw0[$pid] ))
    awk -v n="$name" -v c="$cpu" -v v="$frei" -v u="$erzw" -v d="$dauer" -v t="$takt_ms" \
        -v k="$(spitze_kb "$pid")" -v f="$(faeden "$pid")" 'BEGIN {
        ticks = d * 1000 / t
        printf "%-15s %10.1f %14.1f %16.2f %17.2f %11.1f %7d\n", n, c / 1e6 * 60 / d,
               (v + u) * 60 / d, v / ticks, u / ticks, k / 1024, f }'
}
zeile "$(basename "${programm[0]}")" "$pid_programm" 1000 # a tick as each second begins
zeile "xclock" "$pid_xclock" 1000
