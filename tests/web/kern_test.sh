#!/usr/bin/env bash
# The browser build's core under node against the desktop program: the --json object of each
# moment byte for byte, where 32-bit time_t ends (2038), at the calendar's end, and around the
# daylight-saving changes of 1995 (the last September end) and 1996 (the first in October).
# The node side runs in New York: German time must not depend on the machine's zone.
# Usage: kern_test.sh ZONAKLOK WEB_BUILD_DIR
set -u
zonaklok=$1 web=$2
if [[ ! -f $web/zonaklok-kern.js ]]; then
    echo "no browser build (emscripten missing): skipped"
    exit 77
fi
momente=(
    "1583-01-01 00:00:00" "1901-12-13T20:45:51Z" "1901-12-13T20:45:52Z" "1970-01-01T00:00:00Z"
    "1995-03-26 01:59:59" "1995-03-26 03:00:00" "1995-09-24 01:59:59" "1995-09-24 02:30:00"
    "1995-09-24 02:30:00+02:00" "1995-09-24 03:00:00" "1996-03-31 01:59:59" "1996-03-31 03:00:00"
    "1996-10-27 02:00:00" "1996-10-27 02:59:59+02:00" "1996-10-27 02:59:59" "1996-12-24 20:59:59"
    "1996-12-27 08:59:59" "1996-05-27 12:00:00" "2004-12-27 23:59:59" "2020-12-31 23:59:59"
    "2038-01-19T03:14:07Z" "2038-01-19T03:14:08Z" "2038-01-19 04:14:09" "2038-03-28 02:00:00+01:00"
    "2106-02-07T06:28:16Z" "2400-02-29 12:00:00" "9999-12-31 20:59:59" "9999-12-31 23:59:59"
)
fehler=0
for moment in "${momente[@]}"; do
    erwartet=$(TZ=Europe/Berlin "$zonaklok" --json --at "$moment") || { echo "desktop refused $moment"; fehler=1; continue; }
    erhalten=$(TZ=America/New_York node --no-experimental-fetch "$web/zonaklok-kern.js" --json --at "$moment") || {
        echo "the browser core refused $moment"; fehler=1; continue; }
    if [[ $erwartet != "$erhalten" ]]; then
        printf '%s:\n  desktop: %s\n  browser: %s\n' "$moment" "$erwartet" "$erhalten"
        fehler=1
    fi
done
exit $fehler
