#!/usr/bin/env bash
# The modes that open no window load no window-system library (libxcb, libX11, libwayland-client,
# xkbcommon, libdecor, a host module), even with a display at hand; a window does load its host.
# The dynamic linker names every object it loads, dlopen included (LD_DEBUG=files).
# Usage: textmodi_schlank.sh ZONAKLOK VIEW.EXE ARTEFACTS
set -u
programm=$(realpath "$1")
betrachter=$(realpath "$2")
mkdir -p "$3"
artefakte=$(cd "$3" && pwd)
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
export TZ=Europe/Berlin
unset ZONAKLOK_HOST
. "$(dirname "$0")/xvfb.sh"
muster='file=[^ ]*(libxcb|libX11|libwayland|libxkbcommon|libdecor|zk_host_[a-z0-9]*)'

xvfb_starten 1024 768 || exit 1
export WAYLAND_DISPLAY=zk-nirgends # a Wayland display named as well: still nothing may load

# Runs a mode with the linker's report in $artefakte/ld-N.txt and says what it loaded of the
# window systems.
nummer=0
geladen() {
    nummer=$((nummer + 1))
    LD_DEBUG=files LD_DEBUG_OUTPUT="$artefakte/ld-$nummer" "$@" >/dev/null 2>&1 </dev/null
    cat "$artefakte/ld-$nummer".* 2>/dev/null | grep -oE "$muster" | sort -u | tr '\n' ' '
    rm -f "$artefakte/ld-$nummer".*
}

pruefe_schlank() {
    local was
    was=$(geladen "$@")
    [ -z "$was" ] || melde "'${*##*/}' loaded $was"
}

pruefe_schlank "$programm" --print
pruefe_schlank "$programm" --json
pruefe_schlank "$programm" --help
pruefe_schlank "$programm" --version
pruefe_schlank "$programm" --cost 900
pruefe_schlank "$programm" --week --json
pruefe_schlank "$programm" --screenshot "$artefakte/schlank.png"
pruefe_schlank "$programm" --keine-option
pruefe_schlank timeout -s INT 1.5 "$programm" --json --follow
pruefe_schlank "$betrachter" --print Zonaklok.INF
pruefe_schlank "$betrachter" --help
pruefe_schlank "$betrachter" --version
pruefe_schlank "$betrachter" --screenshot "$artefakte/schlank-buch.png" Zonaklok.INF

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
