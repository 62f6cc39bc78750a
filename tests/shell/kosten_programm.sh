#!/usr/bin/env bash
# The program as a user calls it for --cost, --tz and --follow: exit status, what goes to which
# stream, --tz against TZ=, and the stream of --json --follow ended by signals and a closed pipe.
set -u
. "$(dirname "$0")/../desktop/pruefung.sh"
programm=$1
export TZ=Europe/Berlin
# The texts in English, whatever the caller speaks (sprache_programm.sh checks the German ones).
unset LANGUAGE
export LC_ALL=C.UTF-8
tmp_ordner tmp

falsch() { melde "$@"; }

# pruefe <expected status> <stdout: leer|text> <stderr pattern or -> args...
pruefe() {
    local status=$1 ausgabe=$2 muster=$3
    shift 3
    "$programm" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
    local rc=$?
    [ "$rc" -eq "$status" ] || falsch "zonaklok $* exited $rc, expected $status"
    if [ "$ausgabe" = leer ] && [ -s "$tmp/out" ]; then falsch "zonaklok $* wrote to stdout"; fi
    if [ "$ausgabe" = text ] && [ ! -s "$tmp/out" ]; then falsch "zonaklok $* wrote nothing"; fi
    if [ "$muster" != - ]; then
        grep -qF -- "$muster" "$tmp/err" || { falsch "zonaklok $*: stderr lacks '$muster'"; cat "$tmp/err"; }
        [ "$(grep -c '^zonaklok:' "$tmp/err")" -eq 1 ] || falsch "zonaklok $*: not one error line"
    elif [ -s "$tmp/err" ]; then
        falsch "zonaklok $* wrote to stderr"; cat "$tmp/err"
    fi
}

zonen="city, region50, region200 or fern"
pruefe 2 leer "--cost needs --zone: $zonen"              --cost 900
pruefe 2 leer "\"mond\" is not a zone: choose $zonen"     --cost 900 --zone mond
pruefe 2 leer "--zone goes with --cost"                  --zone fern
pruefe 2 leer "\"0\" is no time at all"                  --cost 0 --zone fern
pruefe 2 leer "\"-90\" is negative"                      --cost -90 --zone fern
pruefe 2 leer "is not a duration"                        --cost 1x --zone fern
pruefe 2 leer "longer than 7 days"                       --cost 99999999999999999999999 --zone fern
pruefe 2 leer "longer than 7 days"                       --cost 169h --zone fern --json
pruefe 2 leer "--cost needs a value"                     --zone fern --cost
pruefe 2 leer "not a zone of the time-zone database"     --print --tz Mars/Olympus
pruefe 2 leer "not a zone of the time-zone database"     --json --tz ../../../../etc/passwd
pruefe 2 leer "for a pipe or a file use --json --follow" --print --follow
pruefe 2 leer "--follow goes with --json"                --follow
pruefe 2 leer "--follow does not go with --cost"         --cost 60 --zone city --json --follow
pruefe 2 leer "would end after 31.12.9999 23:59:59"      --cost 2h --zone city --at "9999-12-31 23:00"
pruefe 2 leer "--format: unknown placeholder \"{bogus}\""    --follow --format "{tarifName} {bogus}"
pruefe 2 leer "--format: a lone }"                       --cost 60 --zone city --format "}"
pruefe 2 leer "--waybar does not go with --json"         --waybar --json --follow
pruefe 0 text -                                          --cost 59:59 --zone city --at "9999-12-31 23:00"
pruefe 0 text -                                          --cost 10:00 --zone city --at "1996-07-01 19:00"
pruefe 0 text -                                          --cost 1h30m --zone fern --json
pruefe 0 text -                                          --cost 168h --zone region50 --json

# Output that cannot be written is said, with status 1; --follow stops at once.
for args in "--cost 90 --zone city" "--json --follow"; do
    # shellcheck disable=SC2086
    timeout 20 "$programm" $args >/dev/full 2>"$tmp/err"
    rc=$?
    [ "$rc" -eq 1 ] || falsch "zonaklok $args >/dev/full exited $rc, expected 1"
    grep -q "^zonaklok: cannot write the output: No space left on device$" "$tmp/err" ||
        { falsch "zonaklok $args >/dev/full: no reason given"; cat "$tmp/err"; }
done

# A 10-minute local call in the Freizeittarif: five units of 150 s, 0,60 DM.
"$programm" --cost 10:00 --zone city --at "1996-07-01 19:00" >"$tmp/out"
grep -qF "Total    : 5 TE = 0,60 DM" "$tmp/out" || { falsch "--cost text"; cat "$tmp/out"; }
"$programm" --cost 600 --zone city --at "1996-07-01 19:00" --json >"$tmp/out"
jq -e '.zone == "City" and .einheiten == 5 and .dm == 0.6 and .dauer == 600 and
       .beginn == "1996-07-01T19:00:00+02:00" and .ende == "1996-07-01T19:10:00+02:00" and
       (.abschnitte | length) == 1 and .abschnitte[0].sekProTE == 150' "$tmp/out" >/dev/null ||
    { falsch "--cost --json"; cat "$tmp/out"; }
grep -qF '"dm":0.60,' "$tmp/out" || falsch "--cost --json: dm without two decimals"

# --tz gives what TZ= gives, for every text mode; --print names the zone first.
for modus in "--print" "--json" "--cost 7:00:00 --zone region200" "--cost 2h --zone city --json"; do
    # shellcheck disable=SC2086
    TZ=America/New_York "$programm" $modus --at "1996-12-23 20:00" >"$tmp/tz-env"
    # shellcheck disable=SC2086
    "$programm" $modus --tz America/New_York --at "1996-12-23 20:00" >"$tmp/tz-opt"
    cmp -s "$tmp/tz-env" "$tmp/tz-opt" || { falsch "--tz differs from TZ= for $modus"; diff "$tmp/tz-env" "$tmp/tz-opt"; }
done
"$programm" --print --tz Asia/Kolkata --at "1996-07-01 12:00" | head -n 1 >"$tmp/out"
[ "$(cat "$tmp/out")" = "Time zone: Asia/Kolkata (UTC+05:30)" ] || { falsch "--print first line"; cat "$tmp/out"; }
"$programm" --json --tz Asia/Kolkata --at "1996-07-01 12:00" |
    jq -e '.zeitzone == "Asia/Kolkata" and .utcOffset == "+05:30"' >/dev/null || falsch "--json --tz"

# Waits until the command succeeds (at most the scripts' budget, pruefung.sh).
warte_bis() {
    local ende=$((SECONDS + frist))
    while [ $SECONDS -lt $ende ]; do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
zeilen_mindestens() { [ -f "$2" ] && [ "$(wc -l <"$2")" -ge "$1" ]; }

# Consecutive seconds, one JSON object a line: the clock's time of each line, as seconds of the day.
aufeinanderfolgend() {
    jq -r '.uhrzeit' "$1" | awk -F: '
        { s = $1 * 3600 + $2 * 60 + $3; if (NR > 1 && s != (vorige + 1) % 86400) { print "gap after " vorige; bad = 1 } vorige = s }
        END { exit bad }'
}

# --json --follow, ended by SIGTERM, SIGINT and SIGHUP: status 0, nothing on stderr, whole lines.
# Each run writes files of its own: the shell opens a background job's files in the job, so a
# file of the run before could still be read before the new run has emptied it.
for signal in TERM INT HUP; do
    strom=$tmp/strom-$signal
    "$programm" --json --follow >"$strom" 2>"$tmp/err-$signal" &
    pid=$!
    warte_bis zeilen_mindestens 3 "$strom" || falsch "--json --follow: fewer than 3 lines"
    kill -"$signal" "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || falsch "--json --follow ended by SIG$signal with status $rc"
    [ -s "$tmp/err-$signal" ] && { falsch "--json --follow wrote to stderr"; cat "$tmp/err-$signal"; }
    jq -e -s 'length >= 3 and all(.[]; has("uhrzeit") and has("sekundenBisWechsel"))' "$strom" >/dev/null ||
        { falsch "--json --follow: not one JSON object a line"; cat "$strom"; }
    [ "$(tail -c 1 "$strom" | od -An -c | tr -d ' ')" = '\n' ] || falsch "--json --follow: last line cut"
    aufeinanderfolgend "$strom" || falsch "--json --follow: seconds not consecutive"
done

# An ending signal that the starting process had blocked still ends it (a blocked mask is
# inherited across exec).
timeout -s KILL 20 perl -MPOSIX -e '
    sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP)) or die "sigprocmask: $!";
    my $pid = open(my $strom, "-|", @ARGV) // die "start: $!";
    <$strom> for 1 .. 2;
    kill "TERM", $pid;
    waitpid($pid, 0);
    exit($? == 0 ? 0 : 1);
' "$programm" --json --follow || falsch "--json --follow with SIGTERM blocked by its parent: not ended with status 0"

# A reader that stopped reading: the pipe (one page, as small as Linux allows) fills and the
# write waits; each ending signal still ends it, with status 0.
im_vollen_rohr() {
    perl -e '
        my ($programm, $signal) = @ARGV;
        pipe(my $lesen, my $schreiben) or die "pipe: $!";
        fcntl($schreiben, 1031, 4096); # F_SETPIPE_SZ
        my $pid = fork // die "fork: $!";
        if ($pid == 0) {
            open(STDOUT, ">&", $schreiben) or die;
            close $lesen;
            exec $programm, "--json", "--follow";
        }
        close $schreiben;
        my $wartet = 0;
        for (1 .. 600) {
            open(my $f, "<", "/proc/$pid/wchan") or last;
            $wartet = (<$f> // "") =~ /pipe_write|pipe_wait/;
            last if $wartet;
            select(undef, undef, undef, 0.05);
        }
        print STDERR "never waited on the full pipe\n" unless $wartet;
        kill $signal, $pid;
        waitpid($pid, 0);
        exit($? == 0 && $wartet ? 0 : 1);
    ' "$programm" "$1"
}
for signal in TERM INT HUP; do
    timeout 60 bash -c "$(declare -f im_vollen_rohr); programm='$programm'; im_vollen_rohr $signal" ||
        falsch "--json --follow into a full pipe: not ended by SIG$signal with status 0"
done

# A reader that goes away, also with SIGPIPE ignored as the status bars start their commands:
# status 0 at once, seen while waiting, without a write into the closed pipe (that would be the
# next second's record).
if command -v strace >/dev/null; then
    (
        trap '' PIPE
        # LeakSanitizer cannot run under ptrace; the sanitizer build checks leaks everywhere else.
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        strace -qq -f -e trace=write -o "$tmp/strace" "$programm" --json --follow 2>"$tmp/err" | head -n 1 >/dev/null
        exit "${PIPESTATUS[0]}"
    )
    rc=$?
    [ "$rc" -eq 0 ] || falsch "--json --follow with SIGPIPE ignored, reader gone: status $rc"
    [ -s "$tmp/err" ] && { falsch "--json --follow, reader gone: wrote to stderr"; cat "$tmp/err"; }
    grep -q EPIPE "$tmp/strace" && { falsch "--json --follow noticed the closed pipe only at the next write"; cat "$tmp/strace"; }
fi

# Between seconds --follow sleeps: one wait a line (the first comes at once, the last wait ends
# when the reader goes), however slow the machine; a busy wait makes hundreds. Counted, not timed.
if command -v strace >/dev/null; then
    (
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        strace -qq -e trace=poll,ppoll,select,pselect6,nanosleep,clock_nanosleep,epoll_wait,epoll_pwait \
            -o "$tmp/wecken" "$programm" --json --follow | head -n 6 >"$tmp/strom"
    )
    wartezeiten=$(grep -c '^[a-z_0-9]*(' "$tmp/wecken")
    [ "$(wc -l <"$tmp/strom")" -eq 6 ] && [ "$wartezeiten" -le 7 ] ||
        { falsch "--json --follow waited $wartezeiten times for $(wc -l <"$tmp/strom") lines, not once a line"; head -n 20 "$tmp/wecken"; }
fi

# From a set moment the stream counts on from there.
"$programm" --json --follow --at "1996-12-27 17:59:58" 2>"$tmp/err" | head -n 4 >"$tmp/strom"
status=("${PIPESTATUS[@]}")
[ "${status[0]}" -eq 0 ] || falsch "--json --follow into a closed pipe: status ${status[0]}"
[ -s "$tmp/err" ] && { falsch "--json --follow into a closed pipe wrote to stderr"; cat "$tmp/err"; }
[ "$(jq -r '.uhrzeit' "$tmp/strom" | tr '\n' ' ')" = "17:59:58 17:59:59 18:00:00 18:00:01 " ] ||
    { falsch "--json --follow --at: not the seconds from the set moment"; cat "$tmp/strom"; }
[ "$(jq -r '.tarifzeit' "$tmp/strom" | tr '\n' ' ')" = "11 11 10 10 " ] || falsch "--json --follow: periods"
[ "$(jq -r '.sekundenBisWechsel' "$tmp/strom" | head -n 2 | tr '\n' ' ')" = "2 1 " ] ||
    falsch "--json --follow: seconds to the change"

# --format and --waybar follow the clock a line a second, as --json does.
"$programm" --follow --format "{uhrzeit} {tarifzeit} {{{region50.sekProTE}}}" --at "1996-12-27 17:59:58" | head -n 3 >"$tmp/strom"
[ "$(tr '\n' ' ' <"$tmp/strom")" = "17:59:58 11 {36} 17:59:59 11 {36} 18:00:00 10 {45} " ] ||
    { falsch "--follow --format: not the lines from the set moment"; cat "$tmp/strom"; }
"$programm" --waybar --follow --at "1996-12-27 17:59:59" | head -n 2 >"$tmp/strom"
jq -e -s '[.[].class[0]] == ["tarif11", "tarif10"] and all(.[]; .alt == "zwischen-werktag")' "$tmp/strom" >/dev/null ||
    { falsch "--waybar --follow: not waybar's objects"; cat "$tmp/strom"; }

# --print --follow on a terminal (script gives it one): the view redrawn in place; each ending
# signal gives the cursor back (SIGQUIT then ends the program by that signal, as usual).
if command -v script >/dev/null; then
    for signal in TERM HUP INT QUIT; do
        rm -f "$tmp/terminal" "$tmp/pid"
        script -qfec "echo \$\$ >'$tmp/pid'; exec '$programm' --print --follow --at '1996-12-27 10:30'" \
            "$tmp/terminal" >/dev/null 2>&1 </dev/null &
        skript=$!
        warte_bis grep -qs "10:30:02" "$tmp/terminal" || falsch "--print --follow: no third second on the terminal"
        kill -"$signal" "$(cat "$tmp/pid")"
        wait "$skript"
        rc=$?
        [ "$signal" = QUIT ] || [ "$rc" -eq 0 ] || falsch "--print --follow ended by SIG$signal with status $rc"
        [ "$(grep -c $'\e\\[H' "$tmp/terminal")" -ge 3 ] || falsch "--print --follow: not redrawn in place"
        grep -q "Time zone: Europe/Berlin (UTC+01:00)" "$tmp/terminal" || falsch "--print --follow: no zone line"
        grep -qF $'\e[?25h' "$tmp/terminal" || falsch "--print --follow: cursor not shown again after SIG$signal"
    done
fi

# A TZ the C library cannot read is UTC, as there, and one note line says so; TZ with escape
# sequences is shown escaped. --tz refuses a file that is not a whole TZif file.
TZ=Europe/Berln pruefe 0 text "TZ \"Europe/Berln\" is no time zone known here; the times are UTC" --print
TZ=Europe/Berln pruefe 0 text "is no time zone known here" --json
TZ=Europe/Berln pruefe 0 text "is no time zone known here" --cost 900 --zone fern
for tz in UTC CET-1CEST,M3.5.0,M10.5.0/3 :Europe/Berlin /usr/share/zoneinfo/Asia/Tokyo "<+05>-5"; do
    TZ=$tz pruefe 0 text - --print
done
TZ=$'\e[31mRot\e[0m\a' pruefe 0 text 'TZ "\x1B[31mRot\x1B[0m\x07"' --print
TZ=$'\e[31mRot\e[0m\a' pruefe 0 text - --cost 900 --zone fern --tz UTC
for modus in --print "--cost 900 --zone fern"; do
    # shellcheck disable=SC2086
    TZ=$'\e]0;Titel\a\e[2J' "$programm" $modus >"$tmp/out" 2>/dev/null
    grep -q $'\e' "$tmp/out" && falsch "$modus: TZ's escape sequences reach the terminal"
    grep -qiF 'time zone' "$tmp/out" || falsch "$modus: no time zone line"
done
mkdir -p "$tmp/tzdir"
printf 'TZif' >"$tmp/tzdir/Vier"
head -c 1000 /usr/share/zoneinfo/Europe/Berlin >"$tmp/tzdir/Halb"
cp /usr/share/zoneinfo/Europe/Berlin "$tmp/tzdir/Ganz"
TZDIR=$tmp/tzdir pruefe 2 leer '--tz: "Vier" is not a valid time-zone file' --print --tz Vier
TZDIR=$tmp/tzdir pruefe 2 leer '--tz: "Halb" is not a valid time-zone file' --print --tz Halb
TZDIR=$tmp/tzdir pruefe 0 text - --print --tz Ganz

[ $fehler -eq 0 ] && echo "all cost, time-zone and follow cases pass"
exit $fehler
