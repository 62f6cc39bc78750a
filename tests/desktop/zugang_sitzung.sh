# Shared helpers for the accessibility tests: a private desktop session of their own, with its own
# session bus and the accessibility bus's launcher (at-spi2-core), and a reader through pyatspi.
# Source it after pruefung.sh (or xvfb.sh, sway.sh); call sitzung_starten; everything it started is
# ended by pid at the script's end, with what the buses started in turn (the accessibility bus,
# the registry).
# In a sway test, sitzung_befehl=("${benutzer_befehl[@]}") first runs the session as sway's user.

sitzung_pids=()
sitzung_ordner=""
sitzung_befehl=${sitzung_befehl:-}
[ -n "$sitzung_befehl" ] || sitzung_befehl=()

# Ends the session now, with everything the buses started (the accessibility bus, the registry);
# the end of the script ends it as well (pruefung.sh).
sitzung_aufraeumen() {
    beenden "${sitzung_pids[@]}"
    sitzung_pids=()
}

# Runs the command as the session's user.
in_sitzung() { "${sitzung_befehl[@]}" "$@"; }

# Asks the session bus (dbus-send's arguments after the destination).
sitzung_fragen() { in_sitzung timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" 2>&1; }

# Starts the session bus (its pid from the daemon itself), exports DBUS_SESSION_BUS_ADDRESS and a
# runtime directory and home of its own (the accessibility bus's socket lies there), and with
# "launcher" the accessibility bus's launcher, waiting until it answers. Settings stay in memory.
sitzung_starten() {
    local ende
    tmp_ordner sitzung_ordner || return 1
    chmod 700 "$sitzung_ordner"
    [ ${#sitzung_befehl[@]} -gt 0 ] && chown "$benutzer_uid:$benutzer_gid" "$sitzung_ordner"
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR_SITZUNG:-$sitzung_ordner} HOME=$sitzung_ordner GSETTINGS_BACKEND=memory
    unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE GTK_A11Y QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    in_sitzung dbus-daemon --session --fork --print-pid=3 --print-address=4 \
        3>"$sitzung_ordner/bus.pid" 4>"$sitzung_ordner/bus.adresse" || { echo "cannot start a session bus" >&2; return 1; }
    sitzung_pids+=("$(cat "$sitzung_ordner/bus.pid")")
    mitbeenden "${sitzung_pids[@]}" # forked: outside the script's tree
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$sitzung_ordner/bus.adresse")
    [ "${1:-}" = launcher ] || return 0
    "${sitzung_befehl[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$sitzung_ordner/launcher.log" 2>&1 &
    sitzung_pids+=("$!")
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        sitzung_fragen org.a11y.Bus.GetAddress | grep -q 'string "unix:' && return 0
        sleep 0.1
    done
    echo "the accessibility bus does not answer: $(cat "$sitzung_ordner/launcher.log")" >&2
    return 1
}

# Turns the desktop's accessibility on or off, as a screen reader starting or the settings do.
zugang_schalten() {
    sitzung_fragen org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "variant:boolean:$1" >/dev/null
}

# The reader (tests/desktop/zugang_leser.py) with its arguments, as the session's user.
# (A copy: the session's user may not reach the source tree, a clone in a private directory.)
tmp_ordner zk_leser_ordner
cp "$(dirname "${BASH_SOURCE[0]}")/zugang_leser.py" "$zk_leser_ordner/"
chmod -R a+rX "$zk_leser_ordner"
# Each of its waits has the scripts' budget (pruefung.sh), as a loaded machine needs.
leser() {
    in_sitzung env ZUGANG_FRIST="${ZUGANG_FRIST:-$frist}" timeout $((frist + 30)) /usr/bin/python3 \
        "$zk_leser_ordner/zugang_leser.py" "$@"
}

# The libraries of a running process that no program mapping nothing for accessibility may map.
zugangsbibliotheken() {
    grep -oE '/[^ ]*(libatk|libatspi|libglib|libgobject|libgio|libdbus|libsystemd|zk_zugang\.so)[^ ]*' "/proc/$1/maps" 2>/dev/null |
        sort -u | xargs -r -n1 basename | tr '\n' ' '
}

# Waits until the file holds a line matching the pattern.
warten_auf_zeile() {
    local datei=$1 muster=$2 ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        grep -qE "$muster" "$datei" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The checks need the desktop's accessibility stack and the reader's library.
zugang_noetig() {
    noetig dbus-daemon dbus-send pgrep
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }
}
