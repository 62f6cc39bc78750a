#!/usr/bin/env bash
# Runs a fuzz target for a few seconds from its seeds, in a corpus of its own for this run; the
# glyph cache's seed is a cache the clock writes. Fails with the input that broke it.
#   Usage: fuzzen.sh FUZZER SEEDS ZONAKLOK     (ZK_FUZZ_SEKUNDEN: how long, 10 unless set)
set -u
fuzzer=$(realpath -m "$1")
samen=$(realpath -m "$2")
zonaklok=$(realpath -m "$3")
[ -x "$fuzzer" ] || { echo "SKIP: $fuzzer is not built (clang++ with libFuzzer is missing: tools/install-deps)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/korpus" "$tmp/samen"
[ -d "$samen" ] && cp "$samen"/* "$tmp/samen/" 2>/dev/null
laenge=8192 # a bill line's limit, eight times over
case $(basename "$fuzzer") in
schriftcache_fuzz)
    laenge=65536 # a cache of scale 1 has some 18 KB
    # A real cache of scale 1, once with the byte in front that makes its checksum anew after
    # each change (so the changes reach the font) and once with the one that keeps it.
    XDG_CACHE_HOME=$tmp/cache "$zonaklok" --screenshot "$tmp/bild.png" >/dev/null 2>&1
    for datei in "$tmp"/cache/zonaklok/glyphen-*; do
        [ -f "$datei" ] || continue
        { printf '\x01'; cat "$datei"; } >"$tmp/samen/$(basename "$datei")-neu"
        { printf '\x00'; cat "$datei"; } >"$tmp/samen/$(basename "$datei")"
    done
    ;;
esac
cd "$tmp" || exit 1
"$fuzzer" -max_total_time="${ZK_FUZZ_SEKUNDEN:-10}" -timeout=10 -rss_limit_mb=1024 -max_len=$laenge \
    -print_final_stats=1 -artifact_prefix="$tmp/" "$tmp/korpus" "$tmp/samen" >"$tmp/log" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
    tail -n 40 "$tmp/log"
    for fund in "$tmp"/crash-* "$tmp"/leak-* "$tmp"/timeout-* "$tmp"/oom-*; do
        [ -f "$fund" ] && { echo "FAIL: the input that broke it ($fund), as hex:"; od -A d -t x1 "$fund" | head -n 40; }
    done
    exit 1
fi
grep -E '^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ *DONE)' "$tmp/log"
echo "$(basename "$fuzzer"): no fault in ${ZK_FUZZ_SEKUNDEN:-10} s"
