# The check of an installed clock, for the install and the package tests. Source it after xvfb.sh,
# with Xvfb running at 1280x1024; call installierte_uhr_pruefen ROOT ARTEFACTS, ROOT being the
# installation's prefix: the clock started from ROOT/bin draws its window, its About button opens
# the viewer in ROOT/libexec/zonaklok on the book in ROOT/share/zonaklok, and Enter ends it.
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
