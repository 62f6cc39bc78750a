#!/usr/bin/env bash
# The clock on Wayland beside the clock on X11, in the same run: a headless Weston (1024x768,
# pixman) and an Xvfb (1024x768) side by side, one clock in each, idle for a while. Per round:
# peak resident memory (VmHWM), the shared libraries mapped, and the wake-ups per second
# (context switches of all threads); then medians over the rounds with their range, and the
# Wayland/X11 ratio of each round. Not a test: run it by hand.
# Usage: bench/wayland_x11.sh [ROUNDS [SECONDS]]   (default: 5 rounds of 30 s; build/zonaklok)
set -euo pipefail
cd "$(dirname "$0")/.."
runden=${1:-5}
dauer=${2:-30}
programm=build/zonaklok
[ -x "$programm" ] || { echo "wayland_x11: build $programm first (make build)" >&2; exit 1; }
for w in weston Xvfb xdotool; do
    command -v "$w" >/dev/null || { echo "wayland_x11: $w is missing (tools/install-deps)" >&2; exit 1; }
done
. tests/desktop/weston.sh
xvfb_pid=""
pid_wayland=""
pid_x11=""
trap 'kill $pid_wayland $pid_x11 $xvfb_pid 2>/dev/null; weston_aufraeumen' EXIT
ergebnisse=$(mktemp)

wechsel() { cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'; }
bibliotheken() { grep -oE '/[^ ]*\.so[.0-9]*$' /proc/"$1"/maps | sort -u; }

# The X11 display: started once, used by every round.
nummer_datei=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$nummer_datei" >/dev/null 2>&1 &
xvfb_pid=$!
disown "$xvfb_pid" # not waited for by the rounds' clean-up
until [ -s "$nummer_datei" ]; do sleep 0.1; done
x11_anzeige=":$(cat "$nummer_datei")"
rm -f "$nummer_datei"

for runde in $(seq "$runden"); do
    weston_starten 1024 768
    "$programm" >/dev/null 2>&1 &
    pid_wayland=$!
    env -u WAYLAND_DISPLAY DISPLAY="$x11_anzeige" ZONAKLOK_HOST=x11 "$programm" >/dev/null 2>&1 &
    pid_x11=$!
    fenster_warten de.zonaklok.zonaklok >/dev/null || { echo "wayland_x11: no Wayland window" >&2; exit 1; }
    until DISPLAY=$x11_anzeige xdotool search --pid "$pid_x11" >/dev/null 2>&1; do sleep 0.1; done
    sleep 3 # past the start-up
    w0=$(wechsel "$pid_wayland")
    x0=$(wechsel "$pid_x11")
    sleep "$dauer"
    w=$(($(wechsel "$pid_wayland") - w0))
    x=$(($(wechsel "$pid_x11") - x0))
    hwm_w=$(awk '/^VmHWM/ {print $2}' /proc/"$pid_wayland"/status)
    hwm_x=$(awk '/^VmHWM/ {print $2}' /proc/"$pid_x11"/status)
    bibliotheken "$pid_wayland" >"$ergebnisse.w"
    bibliotheken "$pid_x11" >"$ergebnisse.x"
    # Libraries the Wayland clock maps beyond the X11 clock's, less the Wayland client libraries
    # (with libwayland-client's own libffi and libpthread) and the host module itself.
    mehr=$(comm -23 <(xargs -n1 basename <"$ergebnisse.w" | sort) <(xargs -n1 basename <"$ergebnisse.x" | sort) |
        { grep -vE '^(libwayland-client|libwayland-cursor|libffi|libpthread|zk_host_wayland)' || true; } | tr '\n' ' ')
    echo "$runde $hwm_w $hwm_x $(wc -l <"$ergebnisse.w") $(wc -l <"$ergebnisse.x") $w $x ${mehr:--}" | tee -a "$ergebnisse"
    kill "$pid_wayland" "$pid_x11"
    wait "$pid_wayland" "$pid_x11" 2>/dev/null || true
    pid_wayland=""
    pid_x11=""
    weston_aufraeumen
done

awk -v d="$dauer" '
function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function zeile(name, a, n, format,   k, lo, hi) {
    lo = hi = a[1]
    for (k = 2; k <= n; k++) { if (a[k] < lo) lo = a[k]; if (a[k] > hi) hi = a[k] }
    printf "  %-40s " format " (" format "-" format ")\n", name, median(a, n), lo, hi
}
{ n++; mw[n] = $2 / 1024; mx[n] = $3 / 1024; r[n] = $2 / $3; bw[n] = $4; bx[n] = $5; ww[n] = $6 / d; wx[n] = $7 / d }
END {
    printf "%d rounds of %d s idle, Weston 1024x768 (pixman) beside Xvfb 1024x768: median (range)\n", n, d
    zeile("peak memory, Wayland (MB)", mw, n, "%.1f"); zeile("peak memory, X11 (MB)", mx, n, "%.1f")
    zeile("peak memory, Wayland / X11", r, n, "%.2f")
    zeile("libraries mapped, Wayland", bw, n, "%d"); zeile("libraries mapped, X11", bx, n, "%d")
    zeile("wake-ups per second, Wayland", ww, n, "%.2f"); zeile("wake-ups per second, X11", wx, n, "%.2f")
}' "$ergebnisse"
echo "  libraries the Wayland clock maps beyond X11's and the Wayland client libraries, per round:"
awk '{ $1 = $2 = $3 = $4 = $5 = $6 = $7 = ""; print "   " $0 }' "$ergebnisse"
rm -f "$ergebnisse" "$ergebnisse.w" "$ergebnisse.x"
