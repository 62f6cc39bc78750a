#!/usr/bin/env bash
# The zonaklok program on bad and good command lines: exit status, and what goes to which stream.
set -u
programm=$1
export TZ=Europe/Berlin
fehler=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# pruefe <expected status> <stdout: leer|text> <stderr pattern or -> args...
pruefe() {
    local status=$1 ausgabe=$2 muster=$3
    shift 3
    "$programm" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    if [ "$rc" -ne "$status" ]; then echo "FAIL: zonaklok $* exited $rc, expected $status"; fehler=1; fi
    if [ "$ausgabe" = leer ] && [ -s "$tmp/out" ]; then echo "FAIL: zonaklok $* wrote to stdout"; fehler=1; fi
    if [ "$ausgabe" = text ] && [ ! -s "$tmp/out" ]; then echo "FAIL: zonaklok $* wrote nothing"; fehler=1; fi
    if [ "$muster" != - ]; then
        if ! grep -q -- "$muster" "$tmp/err"; then echo "FAIL: zonaklok $*: stderr lacks '$muster'"; cat "$tmp/err"; fehler=1; fi
        if [ "$(grep -c '^zonaklok:' "$tmp/err")" -ne 1 ]; then echo "FAIL: zonaklok $*: not one error line"; fehler=1; fi
    elif [ -s "$tmp/err" ]; then echo "FAIL: zonaklok $* wrote to stderr"; cat "$tmp/err"; fehler=1; fi
}

pruefe 2 leer "no day 29.02.1997"          --print --at "1997-02-29 10:00"
pruefe 2 leer "does not exist"             --print --at "2024-03-31 02:30"
pruefe 2 leer "out of range"               --json --at "1200-01-01 10:00"
pruefe 2 leer "is not a time"              --print --at "morgen"
pruefe 2 leer "unknown option --farbe"     --farbe
pruefe 2 leer "needs a value"              --print --at
pruefe 2 leer "only one of"                --print --json
pruefe 2 leer "unexpected argument"        --print jetzt
pruefe 0 text -                            --print --at "1996-12-27 10:30"
pruefe 0 text -                            --json --at "1996-12-27T10:30:00"
pruefe 0 text -                            --print
pruefe 0 text -                            --help
pruefe 0 text -                            --version

"$programm" --print --at "1996-12-27 10:30" >"$tmp/out"
for erwartet in "Freitag" "Zeit vom 27.12. bis 30.12." "27.12.1996" "10:30:00" \
    "27.12. bis 30.12. ──> Vor- und Nachmittagstarif" "(09:00:00 bis 17:59:59)" \
    ":   150 sek/TE; 0,24 DM/(3 min); 04.80 DM/h" ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"; do
    grep -qF -- "$erwartet" "$tmp/out" || { echo "FAIL: --print lacks '$erwartet'"; fehler=1; }
done
[ "$(grep -cF ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h" "$tmp/out")" -eq 3 ] || { echo "FAIL: zone lines"; fehler=1; }

# Without a display the window falls back to the text view, with one line saying so.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$programm" --at "1996-12-27 10:30" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: without a display: exit $rc"; fehler=1; }
grep -q "Vor- und Nachmittagstarif" "$tmp/out" || { echo "FAIL: without a display: no text view"; fehler=1; }
[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^zonaklok: no window" "$tmp/err" ||
    { echo "FAIL: without a display: stderr is not one note"; cat "$tmp/err"; fehler=1; }

[ $fehler -eq 0 ] && echo "all command-line cases pass"
exit $fehler
