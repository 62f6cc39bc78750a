#!/usr/bin/env bash
# The clock, the call meter, the week overview and the help viewer under GNOME's compositor, a
# private headless mutter: each is configured and draws (read from the protocol trace), with the
# window system's own title bar in its surface (mutter offers no decoration manager), maps no
# drawing toolkit, and ends on SIGTERM. The viewer takes the activation token it is started with and asks for the
# keyboard with it. mutter's headless seat has no keyboard and no pointer, and it takes no
# screenshots on its own: the Weston and sway tests press keys and keep the pictures.
set -u
. "$(dirname "$0")/pruefung.sh"
uhr=$1
betrachter=$2
artefakte=$(lauf_ordner "$3")
export TZ=Europe/Berlin
noetig mutter dbus-daemon

tmp_ordner laufzeit
chmod 700 "$laufzeit"
export XDG_RUNTIME_DIR=$laufzeit WAYLAND_DISPLAY=zk-mutter
unset DISPLAY ZONAKLOK_HOST
# mutter's session bus, of its own: forked away from the script, so ended by the pid it prints.
dbus-daemon --session --address="unix:path=$laufzeit/bus" --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$laufzeit/bus.adresse" 4>"$laufzeit/bus.pid" || { melde "dbus-daemon did not start"; exit 1; }
mitbeenden "$(cat "$laufzeit/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=$(cat "$laufzeit/bus.adresse")
export DBUS_SESSION_BUS_ADDRESS
mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display="$WAYLAND_DISPLAY" \
    --no-x11 >"$artefakte/mutter.log" 2>&1 &
ende=$((SECONDS + frist))
until [ -S "$laufzeit/$WAYLAND_DISPLAY" ] || [ $SECONDS -ge $ende ]; do sleep 0.1; done
[ -S "$laufzeit/$WAYLAND_DISPLAY" ] || { melde "mutter did not start: $(tail -n 3 "$artefakte/mutter.log")"; exit 1; }

# The window's surface in a protocol trace: the wl_surface its xdg_surface was made for.
flaeche() { sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@\([0-9]*\)).*/\1/p' "$1" | head -n 1; }

# Waits until the trace shows the window configured and a buffer attached to its surface after that.
warten_auf_bild() {
    local spur=$1 ende=$((SECONDS + frist)) f
    while [ $SECONDS -lt $ende ]; do
        f=$(flaeche "$spur")
        if [ -n "$f" ] && awk -v f="wl_surface@$f.attach(wl_buffer@" '
            /ack_configure/ { konfiguriert = 1 }
            konfiguriert && index($0, f) { gefunden = 1 }
            END { exit !gefunden }' "$spur"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# One program: started with the protocol trace, drawn, decorated by itself, free of a drawing
# toolkit, ended on SIGTERM with nothing but the trace on stderr.
pruefen() {
    local name=$1 spur="$artefakte/$1.trace"
    shift
    echo "== $name"
    WAYLAND_DEBUG=1 "$@" 2>"$spur" &
    local pid=$!
    if ! warten_auf_bild "$spur"; then
        melde "$name: not configured and drawn under mutter"
        kill "$pid"
        return 1
    fi
    ! grep -q '"zxdg_decoration_manager_v1"' "$spur" || melde "$name: mutter offers a decoration manager now"
    # The own title bar and border in the window's surface, which its geometry takes whole: the
    # compositor places and bounds all of it.
    ! grep -q -- '-> wl_subcompositor@[0-9]*.get_subsurface(' "$spur" || melde "$name: the decoration in subsurfaces"
    grep -q -- '-> xdg_surface@[0-9]*.set_window_geometry(0, 0, ' "$spur" ||
        melde "$name: no window geometry from the surface's corner"
    ! grep -qE 'lib(cairo|pango|harfbuzz|glib|gio|gobject|dbus|systemd|X11|xcb|decor)' "/proc/$pid/maps" ||
        melde "$name maps $(grep -oE 'lib(cairo|pango|harfbuzz|glib|gio|gobject|dbus|systemd|X11|xcb|decor)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
    kill -TERM "$pid"
    warten_auf "$pid"
    local status=$?
    [ "$status" -eq 143 ] || melde "$name: exit status $status after SIGTERM"
    ! grep -v '^\[' "$spur" | grep -q . || melde "$name: stderr beside the trace: $(grep -v '^\[' "$spur" | head -n 3)"
}

moment="1996-12-27 10:30:00"
pruefen uhr "$uhr" --at "$moment"
pruefen zaehler "$uhr" --meter --at "$moment"
pruefen woche "$uhr" --week --at "$moment"
pruefen betrachter env XDG_ACTIVATION_TOKEN=zk-probe-token "$betrachter" Zonaklok.INF
spur="$artefakte/betrachter.trace"
f=$(flaeche "$spur")
grep -q -- "xdg_activation_v1@[0-9]*.activate(\"zk-probe-token\", wl_surface@$f)" "$spur" ||
    melde "the viewer did not ask for the keyboard with the token it was started with"

[ $fehler -eq 0 ] && echo "mutter desktop: all checks pass"
exit $fehler
