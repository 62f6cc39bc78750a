#!/usr/bin/env bash
# One-shot `zonaklok --json` beside `date`, side by side with hyperfine: the wall time of each
# (mean over RUNS starts, hyperfine alternating nothing but warming both up), in ROUNDS rounds
# that take turns; then the medians over the rounds with their range, and the ratio of each round.
# The text modes load no drawing or window-system library, so the start-up is the C++ runtime's
# and the program's own. Not a test: run it by hand (after make build).
# Usage: bench/textmodus.sh [ROUNDS [RUNS [PROGRAM]]]   (default: 5 rounds of 200 runs, build/zonaklok)
set -euo pipefail
cd "$(dirname "$0")/.."
runden=${1:-5}
laeufe=${2:-200}
programm=${3:-build/zonaklok}
[ -x "$programm" ] || { echo "textmodus: build $programm first (make build)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "textmodus: hyperfine is missing (tools/install-deps)" >&2; exit 1; }
command -v jq >/dev/null || { echo "textmodus: jq is missing (tools/install-deps)" >&2; exit 1; }
export TZ=Europe/Berlin
ergebnisse=$(mktemp)
json=$(mktemp)
trap 'rm -f "$ergebnisse" "$json"' EXIT

for ((r = 1; r <= runden; r++)); do
    # Taking turns: which of the two goes first changes each round.
    if ((r % 2)); then befehle=("$programm --json" "date"); else befehle=("date" "$programm --json"); fi
    hyperfine -N --warmup 20 --runs "$laeufe" --export-json "$json" "${befehle[@]}" >/dev/null 2>&1
    jq -r --arg p "$programm --json" '[(.results[] | select(.command == $p) | .mean),
        (.results[] | select(.command == "date") | .mean)] | @tsv' "$json" >>"$ergebnisse"
done

awk -v n="$runden" -v l="$laeufe" '
function median(a, k,   i, j, t) {
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
}
function spanne(a, k,   i, lo, hi) {
    lo = hi = a[1]
    for (i = 2; i <= k; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
    return sprintf("%.2f-%.2f", lo, hi)
}
{ z[NR] = $1 * 1000; d[NR] = $2 * 1000; q[NR] = $1 / $2 }
END {
    printf "%d rounds of %d starts each     median (range)\n", n, l
    printf "  zonaklok --json   %6.2f ms (%s)\n", median(z, NR), spanne(z, NR)
    printf "  date              %6.2f ms (%s)\n", median(d, NR), spanne(d, NR)
    printf "  ratio             %6.2f    (%s)\n", median(q, NR), spanne(q, NR)
}' "$ergebnisse"
