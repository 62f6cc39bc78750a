# Shared helpers for desktop tests: a private Xvfb server and a few xdotool/ImageMagick wrappers.
# Source it; call xvfb_starten WIDTH HEIGHT; everything is cleaned up on exit.

xvfb_pids=()
xvfb_aufraeumen() {
    local pid
    for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap xvfb_aufraeumen EXIT

# Starts Xvfb on a free display with a screen of the given size and exports DISPLAY.
xvfb_starten() {
    local breite=$1 hoehe=$2 nummer
    for nummer in $(seq 90 190); do
        [ -e "/tmp/.X11-unix/X$nummer" ] || [ -e "/tmp/.X$nummer-lock" ] && continue
        Xvfb ":$nummer" -screen 0 "${breite}x${hoehe}x24" -nolisten tcp >/dev/null 2>&1 &
        local pid=$!
        local i
        for i in $(seq 1 50); do
            if DISPLAY=":$nummer" xdpyinfo >/dev/null 2>&1; then
                xvfb_pids+=("$pid")
                export DISPLAY=":$nummer"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
    done
    echo "cannot start Xvfb" >&2
    return 1
}

# Waits up to 10 s for a window whose title contains the text; prints its id.
fenster_finden() {
    local i id
    for i in $(seq 1 100); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Prints "X Y WIDTH HEIGHT" of a window on the screen (top-left origin, as X counts).
fenster_geometrie() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Writes a PNG of a window's content.
fenster_foto() {
    import -window "$1" "$2" 2>/dev/null
}

# Waits up to 10 s for a process to end; returns its exit status, or 124 on timeout.
warten_auf() {
    local pid=$1 i
    for i in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    return 124
}
