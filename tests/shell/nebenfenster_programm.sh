#!/usr/bin/env bash
# The call meter and the week overview as a user calls them: the week as JSON, both pictures
# rendered without a display, and the usage errors (one line, exit 2, nothing on stdout).
set -u
programm=$1
export TZ=Europe/Berlin
unset DISPLAY WAYLAND_DISPLAY
verzeichnis=$(mktemp -d)
trap 'rm -rf "$verzeichnis"' EXIT
fehler=0
melde() { echo "FAIL: $*"; fehler=1; }

json=$("$programm" --week --json --zone fern --at '1996-10-27 10:30') || melde "--week --json failed"
[ "$(jq -r '.zone' <<<"$json")" = Fern ] || melde "zone: $(jq -r '.zone' <<<"$json")"
[ "$(jq '.tage | length' <<<"$json")" = 7 ] || melde "not seven days"
[ "$(jq -r '.tage[0].datum' <<<"$json")" = 21.10.1996 ] || melde "the week does not begin on Monday"
[ "$(jq -r '[.tage[] | .abschnitte[-1].bis] | unique | .[]' <<<"$json")" = 24:00 ] || melde "a day ends before 24:00"
[ "$(jq -c '[.tage[6].abschnitte[] | .von]' <<<"$json")" = '["00:00","05:00","21:00"]' ] ||
    melde "the end of summer time: $(jq -c '[.tage[6].abschnitte[] | .von]' <<<"$json")"

"$programm" --meter --zone fern --at '1996-07-01 17:59:30' --elapsed 2:35 --screenshot "$verzeichnis/z.png" ||
    melde "--meter --screenshot failed"
[ "$(identify -format '%w %h' "$verzeichnis/z.png" 2>/dev/null)" = "400 246" ] || melde "meter picture size"
"$programm" --week --screenshot "$verzeichnis/w.png" --scale 2 || melde "--week --screenshot failed"
[ "$(identify -format '%w %h' "$verzeichnis/w.png" 2>/dev/null)" = "1584 1314" ] || melde "week picture size"
"$programm" --week --screenshot "$verzeichnis/fehlt/w.png" 2>"$verzeichnis/err" && melde "unwritable picture accepted"
[ "$(wc -l <"$verzeichnis/err")" = 1 ] || melde "unwritable picture: not one line"

for aufruf in "--meter --week" "--meter --json" "--week --print" "--elapsed 10" "--meter --elapsed 0" \
    "--week --json --follow" "--meter --zone mond"; do
    # shellcheck disable=SC2086
    "$programm" $aufruf >"$verzeichnis/out" 2>"$verzeichnis/err"
    status=$?
    [ "$status" = 2 ] || melde "$aufruf: exit $status"
    [ -s "$verzeichnis/out" ] && melde "$aufruf: wrote to stdout"
    head -n 1 "$verzeichnis/err" | grep -q '^zonaklok: ' || melde "$aufruf: no error line"
done

# Without a display the windows cannot open: one line, exit 1.
"$programm" --meter >"$verzeichnis/out" 2>"$verzeichnis/err" && melde "--meter without a display succeeded"
grep -q '^zonaklok: no window' "$verzeichnis/err" || melde "--meter without a display: $(cat "$verzeichnis/err")"

[ $fehler -eq 0 ] && echo "meter and week: all checks pass"
exit $fehler
