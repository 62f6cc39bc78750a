# Shared helpers for desktop tests under a private headless sway (a wlroots compositor with a
# seat): its tree through swaymsg, keys through wtype. Source it; call sway_starten WIDTH HEIGHT;
# everything is ended on exit (pruefung.sh). sway refuses to run as root: a test run as root runs
# sway and every client as an unprivileged user (nobody, or one made for the tests) through
# setpriv, with als_benutzer.

. "$(dirname "${BASH_SOURCE[0]}")/pruefung.sh"

# Ends the compositor and what the test started into sway_pids, and removes its runtime directory.
sway_pids=()
sway_laufzeit=""
sway_aufraeumen() {
    beenden "${sway_pids[@]}"
    [ ${#sway_pids[@]} -eq 0 ] || wait "${sway_pids[@]}" 2>/dev/null
    sway_pids=()
    [ -n "$sway_laufzeit" ] && rm -rf "$sway_laufzeit"
    sway_laufzeit=""
}
beim_ende sway_aufraeumen

# The user the compositor and its clients run as: the caller itself unless that is root.
benutzer_uid=$(id -u)
benutzer_gid=$(id -g)
if [ "$benutzer_uid" -eq 0 ]; then
    if ! id -u nobody >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin nobody ||
            { echo "cannot make an unprivileged user for sway" >&2; exit 1; }
    fi
    benutzer_uid=$(id -u nobody)
    benutzer_gid=$(id -g nobody)
fi

# The words that run a command as that user (none for the caller itself). A job started in the
# background with them is the program itself, its pid the program's (a function would add a
# subshell that a kill leaves the program behind).
benutzer_befehl=()
if [ "$(id -u)" -eq 0 ]; then
    benutzer_befehl=(setpriv --reuid="$benutzer_uid" --regid="$benutzer_gid" --clear-groups --)
fi

# Runs the command as that user, with the environment as it is.
als_benutzer() { "${benutzer_befehl[@]}" "$@"; }

# A directory the user may write to, removed with the compositor.
benutzer_ordner() {
    local ordner
    ordner=$(mktemp -d -p "$sway_laufzeit")
    chown "$benutzer_uid:$benutzer_gid" "$ordner"
    echo "$ordner"
}

# A copy of the program's runnable files (the program beside its host and drawing modules, its
# viewer, books and translations, as in the build) in a directory the user may reach, whatever
# directory the build lies in; prints the program's copy.
benutzer_kopie() {
    local programm=$1 quelle ordner datei
    quelle=$(dirname "$(realpath "$programm")")
    ordner=$(benutzer_ordner)
    for datei in "$programm" "$quelle"/view.exe "$quelle"/*.so "$quelle"/*.INF "$quelle"/locale; do
        [ -e "$datei" ] && cp -r "$datei" "$ordner/"
    done
    chmod -R a+rX "$ordner"
    echo "$ordner/$(basename "$programm")"
}

# Starts sway's headless back end (one output of WIDTH x HEIGHT) with its own runtime directory,
# waits until it answers, and exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK (DISPLAY is
# unset: the programs must find Wayland on their own). New windows float where sway centres them,
# with sway's title bar (with a third word "kacheln", sway tiles them as it comes); one wtype -s
# stays running as the seat's keyboard, so the keys of later wtype calls reach the focused window
# without the keyboard coming and going.
sway_starten() {
    local breite=$1 hoehe=$2 art=${3:-} ende schweben='for_window [app_id="zonaklok.*"] floating enable'
    [ "$art" = kacheln ] && schweben=""
    sway_laufzeit=$(mktemp -d)
    chmod 700 "$sway_laufzeit"
    chown "$benutzer_uid:$benutzer_gid" "$sway_laufzeit"
    export XDG_RUNTIME_DIR=$sway_laufzeit
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    cat >"$sway_laufzeit/config" <<EOF
output HEADLESS-1 mode ${breite}x${hoehe} position 0 0
xwayland disable
default_border normal
default_floating_border normal
$schweben
EOF
    chmod 644 "$sway_laufzeit/config"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman HOME=$sway_laufzeit \
        "${benutzer_befehl[@]}" sway -c "$sway_laufzeit/config" >"$sway_laufzeit/sway.log" 2>&1 &
    sway_pids+=("$!")
    ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        local sockel
        sockel=$(ls "$sway_laufzeit"/sway-ipc.*.sock 2>/dev/null | head -n 1)
        if [ -n "$sockel" ] && [ -S "$sway_laufzeit/wayland-1" ] &&
            SWAYSOCK=$sockel als_benutzer swaymsg -t get_version >/dev/null 2>&1; then
            export SWAYSOCK=$sockel WAYLAND_DISPLAY=wayland-1
            "${benutzer_befehl[@]}" wtype -s 3600000 >/dev/null 2>&1 &
            sway_pids+=("$!")
            return 0
        fi
        sleep 0.1
    done
    echo "cannot start sway: $(tail -n 5 "$sway_laufzeit/sway.log")" >&2
    return 1
}

# sway's tree as JSON.
baum() { als_benutzer timeout 10 swaymsg -r -t get_tree 2>/dev/null; }

# The windows of the application (app id): one line each, "ID<TAB>TITLE<TAB>FOCUSED<TAB>BORDER".
fenster_liste() {
    baum | jq -r --arg app "$1" '.. | objects | select(.type? == "floating_con" or .type? == "con")
        | select(.app_id? == $app) | [.id, .name, .focused, .border] | @tsv'
}

# The id of the application's window whose title holds TITLE ("" if none).
fenster_id() { fenster_liste "$1" | awk -F'\t' -v t="$2" 't == "" || index($2, t) { print $1; exit }'; }

# Waits for a window of the application whose title holds TITLE; prints its id.
fenster_warten() {
    local id ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        id=$(fenster_id "$1" "$2")
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Gives the window the keyboard and waits until sway says it has it.
fokus_geben() {
    local id=$1 ende=$((SECONDS + frist))
    als_benutzer swaymsg "[con_id=$id] focus" >/dev/null
    while [ $SECONDS -lt $ende ]; do
        [ "$(baum | jq -r --argjson id "$id" '.. | objects | select(.id? == $id) | .focused')" = true ] && return 0
        sleep 0.1
    done
    return 1
}

# Presses and releases the named keys (xkb names: F1, Return ...) one after another.
tasten() {
    local taste
    for taste in "$@"; do als_benutzer wtype -k "$taste"; done
}

# A screenshot of the whole output.
bildschirm_foto() {
    local ordner
    ordner=$(benutzer_ordner)
    als_benutzer timeout 10 grim "$ordner/bild.png" >/dev/null 2>&1 && cp "$ordner/bild.png" "$1"
    rm -rf "$ordner"
    [ -s "$1" ]
}
