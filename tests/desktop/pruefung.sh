# The common part of the test scripts: the report of failed checks, the tools a test needs, a
# directory of its own for each run, the end of everything the script started whatever ends it
# (its last line, a failed check, its time limit, a signal), and waiting for a process. Source it
# first (xvfb.sh, weston.sh and sway.sh do); end the script with exit $fehler.
[ -n "${zk_pruefung_geladen:-}" ] && return 0
zk_pruefung_geladen=1

fehler=0
melde() { echo "FAIL: $*"; fehler=1; }

# Ends the script as skipped (77) when one of the named tools is missing.
noetig() {
    local werkzeug
    for werkzeug in "$@"; do
        command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug is missing"; exit 77; }
    done
}

# How long a wait may take before it counts as failed: generous, because a loaded machine can be
# slow by many times, and a wait ends as soon as its condition holds.
frist=${ZK_FRIST:-60}

# Waits for a process to end; returns its exit status, or 124 when it does not end in time.
warten_auf() {
    local pid=$1 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    return 124
}

# A fresh directory for this run's pictures and logs, printed: BASIS/lauf-PID, so that runs side
# by side or one after another never read each other's files. The directories of runs that have
# ended go; BASIS/letzter points to the newest.
lauf_ordner() {
    local basis=$1 alt
    mkdir -p "$basis" || return 1
    basis=$(cd "$basis" && pwd)
    for alt in "$basis"/lauf-*; do
        [ -d "$alt" ] && ! kill -0 "${alt##*-}" 2>/dev/null && rm -rf "$alt"
    done
    rm -rf "$basis/lauf-$$"
    mkdir "$basis/lauf-$$" || return 1
    ln -sfn "lauf-$$" "$basis/letzter"
    echo "$basis/lauf-$$"
}

# ---- The end of what the script started.
# Everything in the script's process tree is ended at its end; a process that left the tree (a
# daemon that forked, as dbus-daemon --fork does) is named with mitbeenden PID, and its own tree
# goes with it. Commands given to beim_ende run after that, the last given first (a compositor's
# runtime directory).
zk_fremde=()
zk_am_ende=()
mitbeenden() { zk_fremde+=("$@"); }
beim_ende() { zk_am_ende+=("$*"); }

# manifest_bewahren BAU: the build's own install manifest (what `make uninstall` reads) kept
# aside and put back at the end, for a script that installs the build somewhere of its own. The
# manifest is one file a build: the tests that install share the lock zk_installation
# (RESOURCE_LOCK).
manifest_bewahren() {
    local manifest="$1/install_manifest.txt" bewahrt
    bewahrt=$(mktemp) || return 1
    if [ -f "$manifest" ]; then cp "$manifest" "$bewahrt"; else rm -f "$bewahrt"; fi
    beim_ende "rm -f $(printf '%q' "$manifest"); [ -f $(printf '%q' "$bewahrt") ] && mv $(printf '%q %q' "$bewahrt" "$manifest")"
}

# Makes a temporary directory, removed at the end, and stores its name in the variable named.
tmp_ordner() {
    local -n zk_ziel=$1
    zk_ziel=$(mktemp -d) || return 1
    beim_ende "rm -rf $(printf '%q' "$zk_ziel")"
}

# The pids of every descendant of the given processes, from /proc (without starting a process
# that would be one of them).
nachkommen() {
    local -A kinder=()
    local datei zeile rest eltern p kind offen=("$@")
    for datei in /proc/[0-9]*/stat; do
        { read -r zeile <"$datei"; } 2>/dev/null || continue
        rest=${zeile##*) } # after the program's name, which may hold spaces and brackets
        eltern=${rest#* }
        kinder[${eltern%% *}]+=" ${zeile%% *}"
    done
    while [ ${#offen[@]} -gt 0 ]; do
        p=${offen[0]}
        offen=("${offen[@]:1}")
        for kind in ${kinder[$p]:-}; do
            [ "$kind" = "$BASHPID" ] && continue
            echo "$kind"
            offen+=("$kind")
        done
    done
}

# Whether the process runs (a zombie waiting for its parent does not).
laeuft() {
    local zeile
    { read -r zeile <"/proc/$1/stat"; } 2>/dev/null || return 1
    zeile=${zeile##*) }
    [ "${zeile%% *}" != Z ]
}

# Ends the processes and all their descendants: SIGTERM, then SIGKILL for what is left after
# 10 seconds.
beenden() {
    local pids=() p ende
    [ $# -gt 0 ] || return 0
    mapfile -t pids < <(nachkommen "$@")
    pids+=("$@")
    kill -TERM "${pids[@]}" 2>/dev/null
    ende=$((SECONDS + 10))
    while [ $SECONDS -lt $ende ]; do
        for p in "${pids[@]}"; do laeuft "$p" && break; done
        laeuft "$p" || break
        sleep 0.1
    done
    for p in "${pids[@]}"; do laeuft "$p" && kill -KILL "$p" 2>/dev/null; done
    true
}

zk_ende() {
    local status=$? kinder=() i
    trap - EXIT TERM INT HUP
    # The watch holds nothing: it goes at once (also where SIGTERM is ignored, as it may be
    # inherited).
    [ -z "${zk_waechter:-}" ] || kill -KILL $(nachkommen "$zk_waechter") "$zk_waechter" 2>/dev/null
    mapfile -t kinder < <(nachkommen $$)
    beenden "${kinder[@]}" "${zk_fremde[@]}"
    wait 2>/dev/null
    for ((i = ${#zk_am_ende[@]} - 1; i >= 0; --i)); do eval "${zk_am_ende[i]}"; done
    exit "$status"
}
trap zk_ende EXIT
for zk_signal in TERM INT HUP; do
    # shellcheck disable=SC2064
    trap "echo 'FAIL: ended by SIG$zk_signal'; exit 1" "$zk_signal"
done

# The programs keep their glyph cache in a directory of the run's own, not in the user's.
tmp_ordner XDG_CACHE_HOME
export XDG_CACHE_HOME

# The time limit (ZK_ZEITLIMIT seconds, which the build sets a little below the test's own): then
# the script fails and ends what it started, before the test runner would kill it alone.
# (A sleep ended early is no time limit reached.) Disowned: the shell neither waits for it nor
# reports its end.
zk_waechter=
if [ -n "${ZK_ZEITLIMIT:-}" ]; then
    (sleep "$ZK_ZEITLIMIT" && echo "FAIL: the time limit of $ZK_ZEITLIMIT s is reached" && kill -TERM $$) &
    zk_waechter=$!
    disown "$zk_waechter"
fi
