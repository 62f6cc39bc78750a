# The checks of an installed clock, for the install and the package tests. Source it after xvfb.sh,
# with Xvfb running at 1280x1024. ROOT is the installation's prefix.
#   installierte_uhr_pruefen ROOT ARTEFACTS: the clock started from ROOT/bin draws its window, its
#     About button opens the viewer in ROOT/libexec/zonaklok on the book in ROOT/share/zonaklok,
#     and Enter ends it.
#   installierte_fenster_pruefen ROOT ARTEFACTS: --meter and --week alone carry the desktop
#     entry's name as the clock does, and a window's place is the program's unless --geometry
#     gave it.
#   installierte_bilder_pruefen ROOT ARTEFACTS ZONAKLOK: the screenshots of the clock, the meter
#     and the week drawn by the installed drawing module are those of the program ZONAKLOK.

installierte_uhr_pruefen() {
    local wurzel=$1 artefakte=$2 uhr id buch
    # In German (C.UTF-8 is in every glibc): the viewer it starts opens the German book.
    LANGUAGE=de LC_ALL=C.UTF-8 "$wurzel/bin/zonaklok" &
    uhr=$!
    if ! id=$(fenster_finden "Tarifstruktur"); then
        melde "installed clock opened no window"
        kill "$uhr"
        return
    fi
    warten_auf_farbe "$id" 4 4 "srgb(204,204,204)" || melde "installed clock not painted"
    fenster_foto "$id" "$artefakte/installierte-uhr.png"
    # The window system's module came from the installation.
    grep -q "$wurzel/libexec/zonaklok/zk_host_x11.so" "/proc/$uhr/maps" ||
        melde "the installed clock did not load $wurzel/libexec/zonaklok/zk_host_x11.so"
    # "Über Zonaklok" in the 1024 layout: x 330, y 12, 200 x 30; the client is 346 high.
    xdotool mousemove --window "$id" 430 $((346 - 12 - 15)) click 1
    if buch=$(fenster_finden "Zonaklok - Hilfe"); then
        warten_auf_farbe "$buch" 4 4 "srgb(255,255,255)" || melde "viewer not painted"
        fenster_foto "$buch" "$artefakte/installiertes-buch.png"
        xdotool windowfocus --sync "$buch" >/dev/null 2>&1
        xdotool key Escape
    else
        melde "the installed clock did not open the installed viewer on its book"
    fi
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    xdotool key Return
    warten_auf "$uhr" || melde "installed clock did not end on Enter"
}

# Checks the name (WM_CLASS) and the kind of place (WM_NORMAL_HINTS: "user" or "program") of the
# window of a program started with the arguments; the window is titled titel. Ends the program.
fenster_art_pruefen() {
    local wurzel=$1 artefakte=$2 titel=$3 ort=$4 name=$5 pid id
    shift 5
    LANGUAGE=de LC_ALL=C.UTF-8 "$wurzel/bin/zonaklok" "$@" 2>"$artefakte/$name.err" &
    pid=$!
    if id=$(fenster_finden "$titel"); then
        xprop -id "$id" WM_CLASS WM_NORMAL_HINTS >"$artefakte/$name.xprop" 2>&1
        grep -qx 'WM_CLASS(STRING) = "de.zonaklok.zonaklok", "de.zonaklok.zonaklok"' "$artefakte/$name.xprop" ||
            melde "zonaklok $*: the window's class is not the desktop entry's: $(grep WM_CLASS "$artefakte/$name.xprop")"
        grep -q "^[[:space:]]*$ort specified location:" "$artefakte/$name.xprop" ||
            melde "zonaklok $*: the place is not the $ort's: $(grep location "$artefakte/$name.xprop")"
    else
        melde "zonaklok $*: no window"
    fi
    kill "$pid" 2>/dev/null
    warten_auf "$pid" >/dev/null
}

installierte_fenster_pruefen() {
    local wurzel=$1 artefakte=$2
    fenster_art_pruefen "$wurzel" "$artefakte" "Tarifstruktur" program uhr-ohne-geometrie
    fenster_art_pruefen "$wurzel" "$artefakte" "Tarifstruktur" user uhr-mit-geometrie --geometry +40+60
    fenster_art_pruefen "$wurzel" "$artefakte" "^Zonaklok - Gebührenzähler$" program zaehler-allein --meter
    fenster_art_pruefen "$wurzel" "$artefakte" "^Zonaklok - Wochenübersicht$" program woche-allein --week
}

installierte_bilder_pruefen() {
    local wurzel=$1 artefakte=$2 vergleich=$3 art unterschied
    local -a argumente
    for art in uhr zaehler woche; do
        case $art in
        uhr) argumente=(--at "1996-12-27 10:30" --layout 768) ;;
        zaehler) argumente=(--meter --zone fern --at "1996-07-01 17:59:30" --elapsed 2:35) ;;
        woche) argumente=(--week --zone fern --at "1996-12-27 10:30") ;;
        esac
        TZ=Europe/Berlin LC_ALL=C.UTF-8 "$vergleich" "${argumente[@]}" --screenshot "$artefakte/bild-$art-gebaut.png" ||
            melde "the build's $art screenshot"
        if ! TZ=Europe/Berlin LC_ALL=C.UTF-8 "$wurzel/bin/zonaklok" "${argumente[@]}" \
            --screenshot "$artefakte/bild-$art-installiert.png" 2>"$artefakte/bild-$art.err"; then
            melde "the installed clock's $art screenshot: $(cat "$artefakte/bild-$art.err")"
            continue
        fi
        unterschied=$(compare -metric AE "$artefakte/bild-$art-gebaut.png" "$artefakte/bild-$art-installiert.png" null: 2>&1)
        [ "$unterschied" = 0 ] || melde "the installed $art screenshot differs from the build's in $unterschied pixels"
    done
}
