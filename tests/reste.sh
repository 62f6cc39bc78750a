#!/usr/bin/env bash
# After the suite: no process a test started is still running. Each carries the mark
# ZK_TESTLAUF=BUILD in its environment (cmake/Testlauf.cmake); while its test runs, a ctest is
# among its ancestors. A marked process without one has outlived its test: it is named and ended.
# Usage: reste.sh BUILD
set -u
marke="ZK_TESTLAUF=$1"

# Whether a running ctest is among the ancestors of the process.
unter_ctest() {
    local pid=$1 zeile rest
    while [ "$pid" -gt 1 ]; do
        { read -r zeile <"/proc/$pid/stat"; } 2>/dev/null || return 1
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ctest ] && return 0
        rest=${zeile##*) }
        rest=${rest#* }
        pid=${rest%% *}
    done
    return 1
}

reste=()
for verzeichnis in /proc/[0-9]*; do
    pid=${verzeichnis#/proc/}
    [ "$pid" = $$ ] && continue
    grep -qxzF -- "$marke" "$verzeichnis/environ" 2>/dev/null || continue
    unter_ctest "$pid" && continue
    reste+=("$pid")
    echo "FAIL: left running: $pid ($(stat -c %U "$verzeichnis" 2>/dev/null)) $(tr '\0' ' ' <"$verzeichnis/cmdline" 2>/dev/null)"
done
[ ${#reste[@]} -eq 0 ] && { echo "nothing the tests started is left running"; exit 0; }
kill -TERM "${reste[@]}" 2>/dev/null
for _ in $(seq 50); do
    kill -0 "${reste[@]}" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "${reste[@]}" 2>/dev/null
exit 1
