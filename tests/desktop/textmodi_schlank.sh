#!/usr/bin/env bash
# The modes that open no window load no window-system library (libxcb, libX11, libwayland-client,
# xkbcommon, libdecor, a host module), even with a display at hand; a window does load its host.
# The text modes draw nothing and load no drawing library either (the drawing module, FreeType,
# fontconfig, libpng and what they pull in); a screenshot does load the drawing module.
# The dynamic linker names every object it loads, dlopen included (LD_DEBUG=files).
# Usage: textmodi_schlank.sh ZONAKLOK VIEW.EXE ARTEFACTS
set -u
. "$(dirname "$0")/pruefung.sh"
programm=$(realpath "$1")
betrachter=$(realpath "$2")
artefakte=$(lauf_ordner "$3")
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
export TZ=Europe/Berlin
unset ZONAKLOK_HOST
. "$(dirname "$0")/xvfb.sh"
muster='file=[^ ]*(libxcb|libX11|libwayland|libxkbcommon|libdecor|zk_host_[a-z0-9]*)'
zeichnen='file=[^ ]*(zk_zeichnen|libfreetype|libfontconfig|libpng|libexpat|libz\.|libbrotli|libbz2|libharfbuzz)'

xvfb_starten 1024 768 || exit 1
export WAYLAND_DISPLAY=zk-nirgends # a Wayland display named as well: still nothing may load

# Runs a mode with the linker's report in $artefakte/ld-N.txt and says what it loaded that the
# pattern $1 names.
nummer=0
geladen() {
    local welche=$1
    shift
    nummer=$((nummer + 1))
    LD_DEBUG=files LD_DEBUG_OUTPUT="$artefakte/ld-$nummer" "$@" >/dev/null 2>&1 </dev/null
    cat "$artefakte/ld-$nummer".* 2>/dev/null | grep -oE "$welche" | sort -u | tr '\n' ' '
    rm -f "$artefakte/ld-$nummer".*
}

# No window-system library.
pruefe_schlank() {
    local was
    was=$(geladen "$muster" "$@")
    [ -z "$was" ] || melde "'${*##*/}' loaded $was"
}

# No window-system library and no drawing library.
pruefe_text() {
    local was
    was=$(geladen "$muster|$zeichnen" "$@")
    [ -z "$was" ] || melde "'${*##*/}' loaded $was"
}

printf '%s\n' beginn,dauer,zone "1996-12-27 10:30,5:00,city" "1996-12-27 20:00,600,city" >"$artefakte/anrufe.txt"

pruefe_text "$programm" --print
pruefe_text "$programm" --json
pruefe_text "$programm" --help
pruefe_text "$programm" --version
pruefe_text "$programm" --cost 900
pruefe_text "$programm" --cost 900 --json
pruefe_text "$programm" --format "{tarifName}"
pruefe_text "$programm" --cheapest 600
pruefe_text "$programm" --bill "$artefakte/anrufe.txt"
pruefe_text "$programm" --week --json
pruefe_text "$programm" --keine-option
pruefe_text timeout -s INT 1.5 "$programm" --json --follow
pruefe_text timeout -s INT 1.5 "$programm" --format "{uhrzeit}" --follow
pruefe_schlank "$programm" --screenshot "$artefakte/schlank.png"
pruefe_text "$betrachter" --print Zonaklok.INF
pruefe_text "$betrachter" --help
pruefe_text "$betrachter" --version
pruefe_schlank "$betrachter" --screenshot "$artefakte/schlank-buch.png" Zonaklok.INF
# The control for the drawing: a screenshot loads the drawing module.
was=$(geladen "$zeichnen" "$programm" --screenshot "$artefakte/schlank.png")
case $was in *zk_zeichnen*) ;; *) melde "the screenshot did not load the drawing module: '$was'" ;; esac

# The control: the window loads the X11 host and libxcb.
unset WAYLAND_DISPLAY
LD_DEBUG=files LD_DEBUG_OUTPUT="$artefakte/ld-fenster" "$programm" >/dev/null 2>&1 &
pid=$!
fenster_finden "Tarifstruktur" >/dev/null || melde "the control opened no window"
kill "$pid"
wait "$pid"
was=$(cat "$artefakte/ld-fenster".* | grep -oE "$muster" | sort -u | tr '\n' ' ')
rm -f "$artefakte/ld-fenster".*
case $was in *zk_host_x11*) ;; *) melde "the window did not load the X11 host: '$was'" ;; esac
case $was in *libxcb*) ;; *) melde "the window did not load libxcb: '$was'" ;; esac

[ $fehler -eq 0 ] && echo "text modes: no window-system library loaded"
exit $fehler
