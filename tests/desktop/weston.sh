# Shared helpers for Wayland desktop tests: a private headless Weston and what a test can see of
# it (its scene graph and screenshots). Source it; call weston_starten WIDTH HEIGHT [SCALE];
# everything is ended on exit (pruefung.sh).

. "$(dirname "${BASH_SOURCE[0]}")/pruefung.sh"

# Ends the compositor and removes its runtime directory.
weston_pids=()
weston_laufzeit=""
weston_aufraeumen() {
    beenden "${weston_pids[@]}"
    [ ${#weston_pids[@]} -eq 0 ] || wait "${weston_pids[@]}" 2>/dev/null
    weston_pids=()
    [ -n "$weston_laufzeit" ] && rm -rf "$weston_laufzeit"
    weston_laufzeit=""
}
beim_ende weston_aufraeumen

# Starts Weston's headless back end (WIDTH x HEIGHT logical pixels, SCALE physical pixels each)
# with its own runtime directory and socket, waits until the
# socket is there, and exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY (DISPLAY is unset: the programs
# must find Wayland on their own). --debug lets the test read the scene graph and take shots.
weston_starten() {
    local breite=$1 hoehe=$2 skala=${3:-1} ende
    weston_laufzeit=$(mktemp -d)
    chmod 700 "$weston_laufzeit"
    export XDG_RUNTIME_DIR=$weston_laufzeit
    export WAYLAND_DISPLAY=zk-weston
    unset DISPLAY
    weston --backend=headless-backend.so --use-pixman --width="$breite" --height="$hoehe" --scale="$skala" \
        --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug >"$weston_laufzeit/weston.log" 2>&1 &
    weston_pids+=("$!")
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        if [ -S "$weston_laufzeit/$WAYLAND_DISPLAY" ] && weston-debug -l >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    echo "cannot start Weston" >&2
    return 1
}

# The scene graph as Weston describes it.
szene() { timeout 10 weston-debug scene-graph 2>/dev/null; }

# "X0 Y0 X1 Y1" of the toplevel of the application (its app id), the first one or the one with
# the title: its surface, which holds the window with the title bar and border the window system
# draws itself (Weston offers none), in the compositor's logical units; nothing if there is none.
fenster_lage() {
    szene | awk -v app="$1" -v titel="${2:-}" '
        /role xdg_toplevel/ && index($0, "of " app ",") && index($0, "window \047" titel) { gefunden = 1; next }
        gefunden && /position:/ { gsub(/->/, " "); gsub(/[(),]/, " "); print $2, $3, $4, $5; exit }'
}

# The same for the client area inside the window's own border and title bar (RAHMEN_RAND 4,
# RAHMEN_TITEL 20 logical pixels).
klient_lage() {
    local lage
    lage=$(fenster_lage "$@")
    [ -n "$lage" ] || return 0
    read -r x0 y0 x1 y1 <<<"$lage"
    echo "$((x0 + 4)) $((y0 + 24)) $((x1 - 4)) $((y1 - 4))"
}

# "Y0 Y1" of the desktop shell's panel, nothing without one.
leiste_lage() {
    szene | awk '/panel for output/ { gefunden = 1; next }
        gefunden && /position:/ { gsub(/->/, " "); gsub(/[(),]/, " "); print $3, $5; exit }'
}

# How many toplevels the application has.
fenster_anzahl() { szene | grep -c "role xdg_toplevel.* of $1,"; }

# "TITLE" of the toplevel of the application.
fenster_titel() {
    szene | awk -v app="$1" '
        /role xdg_toplevel/ && index($0, "of " app ",") {
            sub(/.*top-level window \047/, ""); sub(/\047 of .*/, ""); print; exit }'
}

# Waits for a toplevel of the application (with the title); prints its place.
fenster_warten() {
    local lage ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        lage=$(fenster_lage "$1" "${2:-}")
        if [ -n "$lage" ]; then echo "$lage"; return 0; fi
        sleep 0.1
    done
    return 1
}

# A screenshot of the whole output, physical pixels, without the alpha channel that Weston's
# picture carries.
bildschirm_foto() {
    local ordner datei
    ordner=$(mktemp -d)
    (cd "$ordner" && timeout 10 weston-screenshooter >/dev/null 2>&1)
    datei=$(ls "$ordner"/*.png 2>/dev/null | head -n 1)
    [ -n "$datei" ] && convert "$datei" -alpha off "$1"
    rm -rf "$ordner"
    [ -s "$1" ]
}

# A screenshot of the application's window content: its client area at the output's scale.
fenster_foto() {
    local app=$1 ziel=$2 skala=${3:-1} titel=${4:-} lage
    lage=$(klient_lage "$app" "$titel") || return 1
    [ -n "$lage" ] || return 1
    read -r x0 y0 x1 y1 <<<"$lage"
    bildschirm_foto "$ziel.ganz.png" || return 1
    convert "$ziel.ganz.png" -crop "$(((x1 - x0) * skala))x$(((y1 - y0) * skala))+$((x0 * skala))+$((y0 * skala))" \
        +repage -type TrueColor "PNG24:$ziel"
    rm -f "$ziel.ganz.png"
}

# The colour of a pixel of a PNG, as ImageMagick names it (srgb(r,g,b)).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# Waits until the window content has the colour at (x, y): the first paint arrived.
# Arguments: app x y colour file [scale [title]].
warten_auf_farbe() {
    local app=$1 x=$2 y=$3 farbe=$4 ziel=$5 skala=${6:-1} titel=${7:-} ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        if fenster_foto "$app" "$ziel" "$skala" "$titel" && [ "$(pixel "$ziel" "$x" "$y")" = "$farbe" ]; then return 0; fi
        sleep 0.2
    done
    return 1
}

