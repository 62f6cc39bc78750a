# Shared helpers for desktop tests: a private Xvfb server and a few xdotool/ImageMagick wrappers.
# Source it; call xvfb_starten WIDTH HEIGHT; everything is ended on exit (pruefung.sh).

. "$(dirname "${BASH_SOURCE[0]}")/pruefung.sh"

# Ends the servers started so far and what runs on them (a window manager started into
# xvfb_pids), for a test that goes on with a new one.
xvfb_pids=()
xvfb_aufraeumen() {
    beenden "${xvfb_pids[@]}"
    [ ${#xvfb_pids[@]} -eq 0 ] || wait "${xvfb_pids[@]}" 2>/dev/null
    xvfb_pids=()
}

# Starts Xvfb with a screen of the given size on a display the server picks itself (-displayfd),
# so tests running side by side never share one, and exports DISPLAY. -noreset: without it the
# server resets when its last client leaves and drops a client that is just connecting. The
# server's log goes to xvfb.log in the test's $artefakte, where a test has them. XVFB_TIEFE sets
# another colour depth, XVFB_ARGUMENTE adds options (-extension MIT-SHM: no shared memory).
xvfb_starten() {
    local nummer_datei nummer protokoll=/dev/null ende
    if [ -n "${artefakte:-}" ] && [ -d "$artefakte" ]; then
        protokoll=$artefakte/xvfb.log
        echo "== Xvfb $1x$2, $(date '+%F %T')" >>"$protokoll"
    fi
    nummer_datei=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1x$2x${XVFB_TIEFE:-24}" -nolisten tcp -noreset ${XVFB_ARGUMENTE:-} 3>"$nummer_datei" >>"$protokoll" 2>&1 &
    xvfb_pids+=("$!")
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        [ -s "$nummer_datei" ] && break
        sleep 0.1
    done
    nummer=$(head -n 1 "$nummer_datei")
    rm -f "$nummer_datei"
    [ -n "$nummer" ] || { echo "cannot start Xvfb" >&2; return 1; }
    export DISPLAY=":$nummer"
}

# Waits for a window whose title contains the text (with --class as second word: whose class,
# WM_CLASS, does); prints its id.
fenster_finden() {
    local id ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        id=$(xdotool search "${2:---name}" "$1" 2>/dev/null | head -n 1)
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

# Writes a PNG of a window's content. Bounded in time: import waits for a click to choose a
# window when the one named has gone.
fenster_foto() {
    timeout 10 import -window "$1" "$2" 2>/dev/null
}

# Waits until the window's pixel (x, y) has the colour (as ImageMagick names it, e.g.
# srgb(204,204,204)): the first paint has arrived. A busy machine may take a while.
warten_auf_farbe() {
    local id=$1 x=$2 y=$3 farbe=$4 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        [ "$(timeout 10 import -window "$id" -crop "1x1+$x+$y" +repage -format '%[pixel:p{0,0}]' info: 2>/dev/null)" = "$farbe" ] &&
            return 0
        sleep 0.2
    done
    return 1
}

# Waits until a screenshot of the window differs from (anders) or equals (gleich) a
# reference picture, and leaves the last screenshot in the output file. For checks after a key
# or a click: the program answers when it answers, not after a fixed pause.
warten_auf_bild() {
    local art=$1 id=$2 referenz=$3 ausgabe=$4 unterschied ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        fenster_foto "$id" "$ausgabe"
        unterschied=$(compare -metric AE "$referenz" "$ausgabe" null: 2>&1)
        if [ "$art" = anders ] && [ "$unterschied" != 0 ]; then return 0; fi
        if [ "$art" = gleich ] && [ "$unterschied" = 0 ]; then return 0; fi
        sleep 0.2
    done
    return 1
}

# As warten_auf_bild, for one part of the window (ausschnitt as ImageMagick's WxH+X+Y), so that
# other parts may change meanwhile (the running time beside a pressed button).
warten_auf_ausschnitt() {
    local art=$1 id=$2 ausschnitt=$3 referenz=$4 ausgabe=$5 unterschied teil ende=$((SECONDS + frist))
    teil=$(mktemp --suffix=.png)
    convert "$referenz" -crop "$ausschnitt" +repage "$teil"
    while [ $SECONDS -lt $ende ]; do
        fenster_foto "$id" "$ausgabe"
        unterschied=$(convert "$ausgabe" -crop "$ausschnitt" +repage png:- | compare -metric AE "$teil" - null: 2>&1)
        if { [ "$art" = anders ] && [ "$unterschied" != 0 ]; } || { [ "$art" = gleich ] && [ "$unterschied" = 0 ]; }; then
            rm -f "$teil"
            return 0
        fi
        sleep 0.2
    done
    rm -f "$teil"
    return 1
}

# The four numbers of a property of the root or a window ("" when it is not set).
zahlen() { xprop "$@" 2>/dev/null | sed -n 's/^[^=]*= *//p' | tr -d ',' | head -n 1 | cut -d' ' -f1-4; }

# "LEFT TOP RIGHT BOTTOM" of a window on the screen with the window manager's frame (x right, y
# down; right and bottom excluded).
aussen() {
    local x y b h l r o u
    read -r x y b h < <(fenster_geometrie "$1")
    read -r l r o u < <(zahlen -id "$1" _NET_FRAME_EXTENTS)
    echo $((x - ${l:-0})) $((y - ${o:-0})) $((x + b + ${r:-0})) $((y + h + ${u:-0}))
}

# Waits until a window manager says it manages the screen and has set the work area.
warten_auf_wm() {
    local ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            [ -n "$(zahlen -root _NET_WORKAREA)" ] && return 0
        sleep 0.1
    done
    return 1
}
