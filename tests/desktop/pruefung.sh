# The common part of the test scripts: the report of failed checks, the tools a test needs, and
# waiting for a process. Source it (xvfb.sh and weston.sh do); end the script with exit $fehler.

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
