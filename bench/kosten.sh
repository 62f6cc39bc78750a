#!/usr/bin/env bash
# The cost figures of the clock beside `xclock -digital -update 1`, side by side under one Xvfb
# (1024x768), in several rounds: start-up to the first painted window (a first start on an empty
# glyph cache, then the median of several starts, the two programs taking turns), CPU time, wake-ups and peak memory over a stretch of idle
# running, how long after the wall clock's second each refresh comes, and a one-shot `--json`
# against `xclock -help`. Prints each round, then the medians over the rounds with their range.
# Not a test.
# Usage: bench/kosten.sh [ROUNDS [IDLE-SECONDS [STARTS]]]   (defaults: 5 rounds, 60 s, 15 starts)
# BUILD names the build directory (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
runden=${1:-5}
dauer=${2:-60}
starts=${3:-15}
bau=${BUILD:-build}
uhr=$bau/zonaklok
for p in "$uhr" "$bau/bench/bench_startzeit"; do
    [ -x "$p" ] || { echo "kosten: build $p first (make build)" >&2; exit 1; }
done
for p in xclock strace; do
    command -v $p >/dev/null || { echo "kosten: $p is missing (tools/install-deps)" >&2; exit 1; }
done
. tests/desktop/xvfb.sh
export TZ=Europe/Berlin
tmp=$(mktemp -d)
trap 'xvfb_aufraeumen; rm -rf "$tmp"' EXIT

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Milliseconds of one run of a command, wall clock.
ms_eines_laufs() {
    local a b
    a=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    b=$(date +%s%N)
    echo "scale=3; ($b - $a) / 1000000" | bc
}

# How long after the second's beginning a process wakes from its wait, over a few seconds:
# the ends of its poll/select calls, traced with their times. Prints the median and the
# largest lag in ms, and how many wake-ups came in the last 100 ms before a second (early).
nach_der_sekunde() {
    local pid=$1 sekunden=$2
    timeout "$sekunden" strace -q -p "$pid" -ttt -T -e trace=poll,ppoll,select,pselect6 -o "$tmp/spur" || true
    awk '/<[0-9.]+>$/ {
            start = $1; match($0, /<[0-9.]+>$/); dauer = substr($0, RSTART + 1, RLENGTH - 2)
            if (dauer < 0.5) next          # only the long sleeps end at a tick
            ende = start + dauer; bruch = (ende - int(ende)) * 1000
            if (bruch > 900) frueh++; else print bruch }
         END { print "frueh", frueh + 0 > "/dev/stderr" }' "$tmp/spur" 2>"$tmp/frueh" | sort -n >"$tmp/lags"
    printf "%s %s %s\n" "$(median <"$tmp/lags")" "$(tail -n 1 "$tmp/lags")" "$(awk '{print $2}' "$tmp/frueh")"
}

runde() {
    xvfb_starten 1024 768
    # A first start renders the glyphs into an empty cache; the starts after it read them.
    export XDG_CACHE_HOME="$tmp/cache"
    rm -rf "$XDG_CACHE_HOME"
    local kalt_uhr kalt_xclock
    kalt_uhr=$("$bau/bench/bench_startzeit" 4 4 "$uhr")
    kalt_xclock=$("$bau/bench/bench_startzeit" 2 2 xclock -digital -update 1 2>/dev/null)
    # Start-up: the two programs take turns, so a busy moment of the machine hits both.
    local i
    : >"$tmp/start-uhr"; : >"$tmp/start-xclock"
    for i in $(seq 1 "$starts"); do
        "$bau/bench/bench_startzeit" 4 4 "$uhr" >>"$tmp/start-uhr"
        "$bau/bench/bench_startzeit" 2 2 xclock -digital -update 1 2>/dev/null >>"$tmp/start-xclock"
    done
    # Idle: both at once in the same server, past their start-up.
    "$uhr" >/dev/null 2>&1 &
    local pu=$!
    xclock -digital -update 1 >/dev/null 2>&1 &
    local px=$!
    xvfb_pids+=("$pu" "$px")
    sleep 3
    local lag_uhr lag_xclock
    lag_uhr=$(nach_der_sekunde "$pu" 12)
    lag_xclock=$(nach_der_sekunde "$px" 12)
    cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
    frei() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
    local cu0 cx0 fu0 fx0
    cu0=$(cpu_ns "$pu"); cx0=$(cpu_ns "$px"); fu0=$(frei "$pu"); fx0=$(frei "$px")
    sleep "$dauer"
    local cu cx fu fx
    cu=$(( $(cpu_ns "$pu") - cu0 )); cx=$(( $(cpu_ns "$px") - cx0 ))
    fu=$(( $(frei "$pu") - fu0 )); fx=$(( $(frei "$px") - fx0 ))
    local su sx
    su=$(awk '/^VmHWM/ {print $2}' /proc/"$pu"/status); sx=$(awk '/^VmHWM/ {print $2}' /proc/"$px"/status)
    xvfb_aufraeumen
    xvfb_pids=()
    # One-shot text output, taking turns as well.
    : >"$tmp/json"; : >"$tmp/hilfe"
    for i in $(seq 1 40); do
        ms_eines_laufs "$uhr" --json >>"$tmp/json"
        ms_eines_laufs xclock -help >>"$tmp/hilfe"
    done
    # start-up (ms), CPU ms/min, wake-ups/s, peak RSS MB, lag median/max ms, early wake-ups,
    # one-shot ms, first start (empty glyph cache); zonaklok then xclock
    echo "$(median <"$tmp/start-uhr") $(median <"$tmp/start-xclock")" \
        "$(echo "$cu / 1000000 * 60 / $dauer" | bc -l) $(echo "$cx / 1000000 * 60 / $dauer" | bc -l)" \
        "$(echo "$fu / $dauer" | bc -l) $(echo "$fx / $dauer" | bc -l)" \
        "$(echo "$su / 1024" | bc -l) $(echo "$sx / 1024" | bc -l)" \
        "$lag_uhr $lag_xclock" \
        "$(median <"$tmp/json") $(median <"$tmp/hilfe")" \
        "$kalt_uhr $kalt_xclock"
}

printf "round  start(ms) zk xc | CPU ms/min zk xc | wake-ups/s zk xc | peak MB zk xc | after the second: zk med max early, xc med max early | one-shot ms zk xc | first start ms zk xc\n"
for r in $(seq 1 "$runden"); do
    zeile=$(runde)
    echo "$r $zeile" | awk '{printf "%-6d %6.1f %6.1f | %6.1f %6.1f | %5.2f %5.2f | %5.1f %5.1f | %5.1f %5.1f %s, %5.1f %5.1f %s | %5.1f %5.1f | %5.1f %5.1f\n",
        $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19}'
    echo "$zeile" >>"$tmp/runden"
done

echo
awk -v d="$dauer" -v n="$runden" -v s="$starts" "$(cat bench/spanne.awk)"'
{ for (c = 1; c <= 18; c++) w[c, NR] = $c }
END {
    printf "| Xvfb 1024x768, %d rounds (median, range over the rounds) | zonaklok | xclock -digital -update 1 | ratio |\n", n
    printf "|---|---:|---:|---:|\n"
    zeile("first painted window (median of " s " starts)", 1, 2, " ms", 1)
    zeile("first painted window, first start (empty glyph cache)", 17, 18, " ms", 1)
    zeile("CPU time per minute, idle " d " s", 3, 4, " ms", 1)
    zeile("wake-ups per second (voluntary switches)", 5, 6, "", 2)
    zeile("peak resident memory", 7, 8, " MB", 1)
    zeile("refresh after the second begins (median)", 9, 12, " ms", 1)
    zeile("one-shot `--json` / `xclock -help` (median of 40)", 15, 16, " ms", 1)
}
function zeile(name, cu, cx, einheit, stellen,    i, u, x, q, f) {
    for (i = 1; i <= NR; i++) { u[i] = w[cu, i]; x[i] = w[cx, i]; q[i] = (x[i] > 0) ? u[i] / x[i] : 0 }
    f = "%." stellen "f"
    printf "| %s | " f einheit " (" f "–" f ") | " f einheit " (" f "–" f ") | %.2f (%.2f–%.2f) |\n", name,
        med(u, NR), lo(u, NR), hi(u, NR), med(x, NR), lo(x, NR), hi(x, NR), med(q, NR), lo(q, NR), hi(q, NR)
}' "$tmp/runden"
