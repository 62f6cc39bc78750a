#!/usr/bin/env bash
# The bill (--bill) of generated call logs: calls per second of CPU time (user + system, from
# /usr/bin/time) and peak memory, each the median of ROUNDS runs with their range; for calls up to
# 10 minutes, an hour, a day and a week long, in the three output forms, and the peak memory of a
# log a hundred times smaller beside it (streamed, it should not grow). Then the same calls in the
# order of time and shuffled, read from a pipe and written into one, the two taking turns in each
# round: calls per second of elapsed time, and each round's ratio of the shuffled time to the
# sorted one. Not a test: run it by hand.
#   Usage: bench/rechnung.sh [ROUNDS [CALLS [BUILD]]]   (default: 5, 1000000, build)
set -euo pipefail
cd "$(dirname "$0")/.."
runden=${1:-5}
anzahl=${2:-1000000}
bau=${3:-build}
programm=$bau/zonaklok
daten=$bau/bench/bench_rechnungsdaten
[ -x "$programm" ] && [ -x "$daten" ] || { echo "rechnung: build $programm and $daten first" >&2; exit 1; }
export TZ=Europe/Berlin
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# messen NAME FILE CALLS [OPTION]: one line, calls per CPU second and peak RSS over the rounds.
messen() {
    local name=$1 datei=$2 n=$3
    shift 3
    : >"$tmp/runden"
    for _ in $(seq "$runden"); do
        /usr/bin/time -f "%U %S %M" -o "$tmp/zeit" "$programm" --bill "$datei" "$@" >/dev/null
        awk -v n="$n" '{ c = $1 + $2; if (c < 0.01) c = 0.01; printf "%.0f %d\n", n / c, $3 }' "$tmp/zeit" >>"$tmp/runden"
    done
    sort -n "$tmp/runden" | awk -v name="$name" '{ r[NR] = $1; s[NR] = $2 } END {
        m = int((NR + 1) / 2); spitze = s[1]; for (i = 2; i <= NR; ++i) if (s[i] > spitze) spitze = s[i]
        printf "%-34s %6.2f M calls/CPU s (%.2f-%.2f)   peak %5.1f MB\n", name, r[m] / 1e6, r[1] / 1e6, r[NR] / 1e6, spitze / 1024 }'
}

echo "$runden rounds of $anzahl calls each (median, range); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for laengste in 600 3600 86400 604800; do
    "$daten" "$anzahl" "$laengste" >"$tmp/log.csv"
    messen "calls of 1 s to $laengste s, text" "$tmp/log.csv" "$anzahl"
    if [ "$laengste" = 600 ]; then
        messen "calls of 1 s to $laengste s, --json" "$tmp/log.csv" "$anzahl" --json
        messen "calls of 1 s to $laengste s, --csv" "$tmp/log.csv" "$anzahl" --csv
        # Too quick to time; its memory only.
        "$daten" $((anzahl / 100)) "$laengste" >"$tmp/klein.csv"
        /usr/bin/time -f "%M" -o "$tmp/zeit" "$programm" --bill "$tmp/klein.csv" >/dev/null
        awk -v n=$((anzahl / 100)) '{ printf "%d calls of 1 s to 600 s, text: peak %.1f MB\n", n, $1 / 1024 }' "$tmp/zeit"
    fi
done

# reihenfolge: the calls of 1 s to 10 min in the order of time and shuffled, taking turns.
"$daten" "$anzahl" 600 >"$tmp/log.csv"
{ head -n 1 "$tmp/log.csv"; tail -n +2 "$tmp/log.csv" | shuf --random-source=<(yes); } >"$tmp/gemischt.csv"
: >"$tmp/paare"
for _ in $(seq "$runden"); do
    zeile=""
    for datei in log gemischt; do
        # Elapsed seconds of the pipeline, the bill between two pipes.
        anfang=$(date +%s.%N)
        cat "$tmp/$datei.csv" | "$programm" --bill - | cat >/dev/null
        zeile+="$anfang $(date +%s.%N) "
    done
    echo "$zeile" >>"$tmp/paare"
done
awk -v n="$anzahl" '
    function median(a, k,   i, j, t) { for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return a[int((k + 1) / 2)] }
    function spanne(a, k,   i, lo, hi) { lo = a[1]; hi = a[1]; for (i = 2; i <= k; ++i) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] } return lo " " hi }
    { s = $2 - $1; g = $4 - $3; sortiert[NR] = n / s / 1e6; gemischt[NR] = n / g / 1e6; quote[NR] = g / s }
    END {
        split(spanne(sortiert, NR), a, " "); printf "%-34s %6.2f M calls/s (%.2f-%.2f)\n", "in the order of time, through pipes", median(sortiert, NR), a[1], a[2]
        split(spanne(gemischt, NR), a, " "); printf "%-34s %6.2f M calls/s (%.2f-%.2f)\n", "shuffled, through pipes", median(gemischt, NR), a[1], a[2]
        split(spanne(quote, NR), a, " "); printf "%-34s %6.2f (%.2f-%.2f)\n", "time shuffled / in order, by round", median(quote, NR), a[1], a[2]
    }' "$tmp/paare"
