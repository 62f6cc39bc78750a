#!/usr/bin/env bash
# The zonaklok program on bad and good command lines: exit status, and what goes to which stream.
set -u
programm=$1
export TZ=Europe/Berlin
fehler=0
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner tmp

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

# Without a display the window falls back to the text view, with one line saying so, whatever
# --geometry asks for: no display named, one that does not answer, a Wayland socket that is none.
for anzeige in "-u DISPLAY -u WAYLAND_DISPLAY" "-u WAYLAND_DISPLAY DISPLAY=:99999" "-u DISPLAY WAYLAND_DISPLAY=nope"; do
    for geometrie in "" "--geometry 592x346" "--geometry +0+0" "--geometry -0-0" "--geometry 592x346-10+20"; do
        fall="env $anzeige${geometrie:+ $geometrie}"
        # shellcheck disable=SC2086
        env -u ZONAKLOK_HOST $anzeige "$programm" $geometrie --at "1996-12-27 10:30" >"$tmp/out" 2>"$tmp/err"
        rc=$?
        [ $rc -eq 0 ] || { echo "FAIL: without a display ($fall): exit $rc"; fehler=1; }
        grep -q "Vor- und Nachmittagstarif" "$tmp/out" || { echo "FAIL: without a display ($fall): no text view"; fehler=1; }
        [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^zonaklok: no window" "$tmp/err" ||
            { echo "FAIL: without a display ($fall): stderr is not one note"; cat "$tmp/err"; fehler=1; }
    done
done

# Numbers are plain decimal digits: no sign, no blanks, no leading zero.
for wert in " 768" "+768" "0768" "768 " "-768" "7 68" ""; do
    pruefe 2 leer "is not one of 480, 600, 768, 1024" --print --layout "$wert"
done
for wert in " 2" "+2" "02" "2 " "-2" "0"; do
    pruefe 2 leer "is not a whole number from 1 to 4" --print --scale "$wert"
done

# A bad value is repeated to at most 60 characters: a 100 KB argument gives a short line.
lang=$(head -c 100000 /dev/zero | tr '\0' '7')
for argumente in "--at $lang" "--layout $lang" "--scale $lang" "--$lang" "$lang"; do
    # shellcheck disable=SC2086
    "$programm" --print $argumente >"$tmp/out" 2>"$tmp/err"
    [ "$(head -n 1 "$tmp/err" | wc -c)" -lt 160 ] && grep -q "…" "$tmp/err" ||
        { echo "FAIL: a 100 KB value in '${argumente:0:12}...' gives a line of $(head -n 1 "$tmp/err" | wc -c) bytes"; fehler=1; }
done

# Output that cannot be written is an error with its reason; a reader that has gone is not. Every
# one-shot mode, and a bill long enough to fill many buffers.
printf 'beginn,dauer,zone\n1996-07-01 10:00,90,city\n' >"$tmp/kurz.csv"
{ echo beginn,dauer,zone; for i in $(seq 3000); do echo "1996-07-01 10:00,$i,fern"; done; } >"$tmp/lang.csv"
einmalig=("--print" "--json" "--help" "--version" "--print --at 1996-12-27T10:30"
    "--cost 10:00 --zone city" "--cost 10:00 --zone city --json" "--cost 10:00 --zone city --format {dm}"
    "--cheapest 1h --zone fern" "--cheapest 1h --zone fern --json" "--week --json" "--waybar"
    "--format {tarifName}" "--bill $tmp/kurz.csv" "--bill $tmp/kurz.csv --json" "--bill $tmp/kurz.csv --csv"
    "--bill $tmp/lang.csv" "--bill $tmp/lang.csv --json")
for argumente in "${einmalig[@]}"; do
    # shellcheck disable=SC2086
    "$programm" $argumente >/dev/full 2>"$tmp/err"
    rc=$?
    [ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "zonaklok: cannot write the output: No space left on device" ] ||
        { echo "FAIL: zonaklok $argumente >/dev/full: exit $rc, stderr '$(cat "$tmp/err")'"; fehler=1; }
done
env -u DISPLAY -u WAYLAND_DISPLAY "$programm" >/dev/full 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] && grep -q "^zonaklok: cannot write the output: No space left on device$" "$tmp/err" ||
    { echo "FAIL: the text fallback >/dev/full: exit $rc"; cat "$tmp/err"; fehler=1; }
# A pipe whose reader has already gone: the write end stays open in fd 5, the read end is closed.
mkfifo "$tmp/rohr"
exec 4<>"$tmp/rohr" 5>"$tmp/rohr"
exec 4<&-
for argumente in "${einmalig[@]}"; do
    # shellcheck disable=SC2086
    "$programm" $argumente >&5 2>"$tmp/err"
    rc=$?
    [ $rc -eq 0 ] && [ ! -s "$tmp/err" ] ||
        { echo "FAIL: zonaklok $argumente into a closed pipe: exit $rc, stderr '$(cat "$tmp/err")'"; fehler=1; }
done
# A bill whose reader has gone ends, as --follow does, rather than read on: here its input never
# ends.
({ echo beginn,dauer,zone; yes '1996-07-01 10:00,60,city'; } | timeout 20 "$programm" --bill - >&5 2>"$tmp/err")
rc=$?
[ $rc -eq 0 ] && [ ! -s "$tmp/err" ] ||
    { echo "FAIL: an endless bill into a closed pipe: exit $rc, stderr '$(head -c 300 "$tmp/err")'"; fehler=1; }
exec 5>&-

# A screenshot that cannot be written: the reason, status 1, and nothing of what was there lost.
mkdir "$tmp/ordner"
pruefe 1 leer "cannot write the screenshot to $tmp/ordner: Is a directory" --screenshot "$tmp/ordner"
# The full device: as root a private one, which a faulty program could remove without harm.
voll=/dev/full
[ "$(id -u)" -eq 0 ] && mknod "$tmp/voll" c 1 7 && voll=$tmp/voll
pruefe 1 leer "cannot write the screenshot to $voll: No space left on device" --screenshot "$voll"
pruefe 1 leer "cannot write the screenshot to $voll: No space left on device" --week --screenshot "$voll"
pruefe 1 leer "cannot write the screenshot to $tmp/ordner: Is a directory" --meter --screenshot "$tmp/ordner"
[ -c "$voll" ] || { echo "FAIL: $voll is gone"; fehler=1; }
head -c 5000 /dev/urandom >"$tmp/keep.png"
cp "$tmp/keep.png" "$tmp/keep.vorher"
# A full disk: files may grow to 1 KiB; SIGXFSZ ignored, so the write fails with EFBIG.
(trap '' XFSZ; ulimit -f 1; exec "$programm" --screenshot "$tmp/keep.png") >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "zonaklok: cannot write the screenshot to $tmp/keep.png: File too large" ] ||
    { echo "FAIL: screenshot on a full disk: exit $rc, stderr '$(cat "$tmp/err")'"; fehler=1; }
cmp -s "$tmp/keep.png" "$tmp/keep.vorher" || { echo "FAIL: a failed screenshot changed the old file"; fehler=1; }
[ "$(find "$tmp" -name '.keep.png*' | wc -l)" -eq 0 ] || { echo "FAIL: a temporary file was left"; fehler=1; }
pruefe 0 leer - --screenshot "$tmp/keep.png"
[ "$(head -c 4 "$tmp/keep.png" | tail -c 3)" = PNG ] || { echo "FAIL: no PNG written over the old file"; fehler=1; }
if [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$tmp/ordner"
    pruefe 1 leer "cannot write the screenshot to $tmp/ordner/x.png: Permission denied" --screenshot "$tmp/ordner/x.png"
    chmod 755 "$tmp/ordner"
fi

# Each rule of combination, once: exactly its line, the hint to --help, exit status 2, no output.
# regel <message> args...
regel() {
    local meldung=$1
    shift
    "$programm" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    local erwartet
    erwartet=$(printf 'zonaklok: %s\nTry "zonaklok --help" for more information.' "$meldung")
    if [ "$rc" -ne 2 ] || [ -s "$tmp/out" ] || [ "$(cat "$tmp/err")" != "$erwartet" ]; then
        echo "FAIL: zonaklok $*: exit $rc, stderr:"; cat "$tmp/err"; fehler=1
    fi
}
regel "choose only one of --print, --json and --screenshot (--screenshot)" --json --screenshot a.png
regel "choose only one of --meter and --week" --meter --week
regel "--cost needs --zone: city, region50, region200 or fern" --cost 60
regel "--zone goes with --cost DURATION, --cheapest DURATION, --meter or --week" --zone city --print
regel "--format does not go with --json" --format "{uhrzeit}" --json
regel "--waybar does not go with --screenshot" --waybar --screenshot a.png
regel "--waybar does not go with --print" --waybar --print
regel "choose only one of --cost, --cheapest and --bill" --cost 60 --cheapest 1h --zone city
regel "--within goes with --cheapest" --within 1h
regel "--csv goes with --bill" --csv
andere="does not go with --meter, --week, --follow, --screenshot, --format or --waybar"
regel "--cheapest $andere" --cheapest 1h --zone city --json --follow
regel "--bill $andere" --bill a.csv --format "{uhrzeit}"
regel "--cheapest needs --zone: city, region50, region200 or fern" --cheapest 1h
regel "--bill takes each call's start and zone from its file, not from --at or --zone" --bill a.csv --at "1996-07-01 10:00"
regel "choose only one of --print, --json and --csv" --bill a.csv --print --csv
regel "--elapsed goes with --meter" --elapsed 5
regel "choose only one of --cost and --week" --week --cost 60 --zone city
regel "--follow does not go with --meter" --meter --follow
regel "--meter goes alone or with --screenshot" --meter --format "{uhrzeit}"
regel "--week goes alone, with --screenshot or with --json" --week --print
regel "--layout goes with the clock, not with --meter" --meter --layout 768
regel "--waybar does not go with --cost" --waybar --cost 60 --zone city
regel "--geometry goes with the clock's window" --geometry +0+0 --print
regel "--geometry's size sets the scale: give it or --scale, not both" --geometry 434x332 --scale 2
regel "--follow does not go with --cost" --cost 60 --zone city --print --follow
regel "choose only one of --cost and --screenshot" --cost 60 --zone city --screenshot a.png
regel "--follow goes with --json (or with --print on a terminal)" --follow --screenshot a.png
regel "--print --follow redraws a terminal; for a pipe or a file use --json --follow" --print --follow
# The first rule broken is the one reported; --help answers only a command line that breaks none.
regel "choose only one of --meter and --week" --week --meter --zone city --print
regel "choose only one of --print, --json and --screenshot (--json)" --print --json --help

[ $fehler -eq 0 ] && echo "all command-line cases pass"
exit $fehler
