# Starts Xvfb on a display that the server picks itself (-displayfd): tests running side by side
# never share one, which a scan for a free number cannot promise. Source tests/desktop/xvfb.sh
# first (cleanup and the window helpers); then: xvfb_frei_starten WIDTH HEIGHT
xvfb_frei_starten() {
    local nummer_datei i
    nummer_datei=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$nummer_datei" >/dev/null 2>&1 &
    xvfb_pids+=("$!")
    for i in $(seq 1 100); do
        [ -s "$nummer_datei" ] && break
        sleep 0.1
    done
    local nummer
    nummer=$(head -n 1 "$nummer_datei")
    rm -f "$nummer_datei"
    [ -n "$nummer" ] || { echo "cannot start Xvfb" >&2; return 1; }
    export DISPLAY=":$nummer"
}
