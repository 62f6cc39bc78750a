#!/usr/bin/env bash
# The call meter and the week overview as a user calls them: the week as JSON, both pictures
# rendered without a display, and the usage errors (one line, exit 2, nothing on stdout).
set -u
programm=$1
export TZ=Europe/Berlin
unset DISPLAY WAYLAND_DISPLAY
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner verzeichnis
fehler=0
melde() { echo "FAIL: $*"; fehler=1; }

json=$("$programm" --week --json --zone fern --at '1996-10-27 10:30') || melde "--week --json failed"
[ "$(jq -r '.zone' <<<"$json")" = Fern ] || melde "zone: $(jq -r '.zone' <<<"$json")"
[ "$(jq '.tage | length' <<<"$json")" = 7 ] || melde "not seven days"
[ "$(jq -r '.tage[0].datum' <<<"$json")" = 21.10.1996 ] || melde "the week does not begin on Monday"
[ "$(jq -r '[.tage[] | .abschnitte[-1].bis] | unique | .[]' <<<"$json")" = 24:00 ] || melde "a day ends before 24:00"
[ "$(jq -c '[.tage[6].abschnitte[] | .von]' <<<"$json")" = '["00:00","05:00","21:00"]' ] ||
    melde "the end of summer time: $(jq -c '[.tage[6].abschnitte[] | .von]' <<<"$json")"

# Samoa skipped Friday 30.12.2011: its column stays, with its date and weekday and no stretches.
json=$("$programm" --week --json --zone fern --at '2011-12-29 12:00' --tz Pacific/Apia) || melde "--week --json in Apia failed"
[ "$(jq -c '[.tage[] | .datum]' <<<"$json")" = '["26.12.2011","27.12.2011","28.12.2011","29.12.2011","30.12.2011","31.12.2011","01.01.2012"]' ] ||
    melde "Apia's dates: $(jq -c '[.tage[] | .datum]' <<<"$json")"
[ "$(jq -c '.tage[4] | [.wotag, (.abschnitte | length)]' <<<"$json")" = '["Freitag",0]' ] ||
    melde "Apia's skipped Friday: $(jq -c '.tage[4]' <<<"$json")"
# A day that begins off the minute (Berlin left its mean time at 00:06:32) says so to the second.
json=$("$programm" --week --json --zone fern --at '1893-03-31 12:00' --tz Europe/Berlin) || melde "--week --json 1893 failed"
[ "$(jq -r '.tage[5].abschnitte[0].von' <<<"$json")" = 00:06:32 ] || melde "1893: $(jq -c '.tage[5].abschnitte' <<<"$json")"

# The meter refuses a call that would end past the calendar, as --cost does.
"$programm" --meter --elapsed 604800 --at '9999-12-31 23:59:59' --screenshot "$verzeichnis/e.png" \
    >"$verzeichnis/out" 2>"$verzeichnis/err"
status=$?
[ "$status" = 2 ] && grep -q "^zonaklok: --meter: the call would end after 31.12.9999" "$verzeichnis/err" ||
    melde "--meter past the calendar: exit $status, $(cat "$verzeichnis/err")"
[ -e "$verzeichnis/e.png" ] && melde "--meter past the calendar wrote a picture"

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
