#!/usr/bin/env bash
# The cost figures of the clock beside `xclock -digital -update 1`, in one run under Xvfb:
# start-up to the first painted window (median of several starts), then CPU time, wake-ups and
# peak memory over a stretch of idle running (bench/leerlauf.sh), and the ratios. Not a test.
# Usage: bench/kosten.sh [SECONDS] [STARTS]    (defaults: 60 s idle, 15 starts each)
set -euo pipefail
cd "$(dirname "$0")/.."
dauer=${1:-60}
starts=${2:-15}
for p in build/zonaklok build/bench/bench_startzeit; do
    [ -x "$p" ] || { echo "kosten: build $p first (make build)" >&2; exit 1; }
done
command -v xclock >/dev/null || { echo "kosten: xclock is missing (tools/install-deps)" >&2; exit 1; }
. tests/desktop/xvfb.sh
xvfb_starten 1024 768

# Median start-up in ms; the watched pixel lies in each window's painted face.
median_start() {
    local i
    for i in $(seq 1 "$starts"); do build/bench/bench_startzeit "$@"; done | sort -n |
        awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
start_uhr=$(median_start 4 4 build/zonaklok)
start_xclock=$(median_start 2 2 xclock -digital -update 1)
xvfb_aufraeumen
xvfb_pids=()

leerlauf=$(bench/leerlauf.sh "$dauer" build/zonaklok)
echo "$leerlauf"
echo
zeile_uhr=$(echo "$leerlauf" | awk '$1 == "zonaklok"')
zeile_xclock=$(echo "$leerlauf" | awk '$1 == "xclock"')

awk -v su="$start_uhr" -v sx="$start_xclock" -v u="$zeile_uhr" -v x="$zeile_xclock" -v d="$dauer" 'BEGIN {
    split(u, a); split(x, b)
    # columns: name, CPU ms/min, switches/min, voluntary/tick, involuntary/tick, peak RSS MB, threads
    printf "| over %d s idle, Xvfb 1024x768 | zonaklok | xclock -digital -update 1 | ratio |\n", d
    printf "|---|---:|---:|---:|\n"
    printf "| start-up to first painted window (median) | %.1f ms | %.1f ms | %.2f |\n", su, sx, su / sx
    printf "| CPU time per minute | %.1f ms | %.1f ms | %.2f |\n", a[2], b[2], a[2] / b[2]
    printf "| context switches per minute | %.1f | %.1f | %.2f |\n", a[3], b[3], a[3] / b[3]
    printf "| wake-ups per tick (voluntary switches) | %.2f | %.2f | |\n", a[4], b[4]
    printf "| peak resident memory | %.1f MB | %.1f MB | %.2f |\n", a[6], b[6], a[6] / b[6]
    printf "| threads | %d | %d | |\n", a[7], b[7]
}'
