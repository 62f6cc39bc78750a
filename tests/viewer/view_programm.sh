#!/usr/bin/env bash
# view.exe as a user calls it: where it finds a book, its messages and exit status, an installed copy.
set -u
programm=$(realpath "$1")
hilfebuch=$(realpath "$2")
bauordner=$(dirname "$programm")
fehler=0
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner tmp

fehlschlag() { echo "FAIL: $*"; fehler=1; }

# pruefe <status> <stdout pattern or leer> <stderr pattern or leer> <view.exe> args...
pruefe() {
    local status=$1 aus=$2 err=$3 exe=$4
    shift 4
    "$exe" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    [ "$rc" -eq "$status" ] || fehlschlag "view.exe $* exited $rc, expected $status"
    if [ "$aus" = leer ]; then [ ! -s "$tmp/out" ] || fehlschlag "view.exe $* wrote to stdout"
    elif ! grep -q -- "$aus" "$tmp/out"; then fehlschlag "view.exe $*: stdout lacks '$aus'"; fi
    if [ "$err" = leer ]; then [ ! -s "$tmp/err" ] || { fehlschlag "view.exe $* wrote to stderr"; cat "$tmp/err"; }
    elif ! grep -q -- "$err" "$tmp/err"; then fehlschlag "view.exe $*: stderr lacks '$err'"; cat "$tmp/err"; fi
}

# The command line.
pruefe 0 "Usage: view.exe"  leer                         "$programm" --help
pruefe 0 "^view.exe (zonaklok) [0-9]" leer               "$programm" --version
pruefe 2 leer "view.exe: no book given (try --help)"     "$programm"
pruefe 2 leer "view.exe: no book given"                  "$programm" "   "
pruefe 2 leer "view.exe: unknown option --farbe"         "$programm" --farbe Zonaklok.INF
pruefe 2 leer "view.exe: only one book, not also B"      "$programm" A B
pruefe 2 leer "view.exe: --screenshot needs a file name" "$programm" Zonaklok.INF --screenshot
pruefe 2 leer "view.exe: --print and --screenshot cannot be given together" "$programm" --print --screenshot "$tmp/x.png" Zonaklok.INF
pruefe 2 leer "view.exe: --print and --screenshot cannot be given together" "$programm" --screenshot "$tmp/x.png" --print Zonaklok.INF
pruefe 2 leer "view.exe: only one --screenshot" "$programm" --screenshot "$tmp/x.png" --screenshot "$tmp/y.png" Zonaklok.INF
[ ! -e "$tmp/x.png" ] || fehlschlag "a usage error wrote a screenshot"

# The order of the places, with a copy of the viewer where an installation puts it.
mkdir -p "$tmp/libexec/zonaklok" "$tmp/share/zonaklok" "$tmp/regal" "$tmp/ordner"
cp "$programm" "$tmp/libexec/zonaklok/view.exe"
cp "$(dirname "$programm")/zk_zeichnen.so" "$tmp/libexec/zonaklok/" # the drawing module beside it, as installed
kopie=$tmp/libexec/zonaklok/view.exe
printf '@titel Nebenan\nText\n' >"$tmp/libexec/zonaklok/Probe.INF"
printf '@titel Daten\nText\n'   >"$tmp/share/zonaklok/Probe.INF"
printf '@titel Regal\nText\n'   >"$tmp/regal/Probe.INF"
export BOOKSHELF="$tmp/nirgends::$tmp/regal"
cd /
pruefe 0 "^Nebenan$" leer "$kopie" --print " Probe.INF "
rm "$tmp/libexec/zonaklok/Probe.INF"
pruefe 0 "^Daten$"   leer "$kopie" --print Probe.INF
rm "$tmp/share/zonaklok/Probe.INF"
pruefe 0 "^Regal$"   leer "$kopie" --print Probe.INF
# A viewer outside an installation (a build tree two levels down) has no data directory: a book
# planted where an installed one would look is not shown before the BOOKSHELF's.
mkdir -p "$tmp/bau/unten"
cp "$programm" "$tmp/bau/unten/view.exe"
printf '@titel Untergeschoben\nText\n' >"$tmp/share/zonaklok/Probe.INF"
pruefe 0 "^Regal$"   leer "$tmp/bau/unten/view.exe" --print Probe.INF
pruefe 0 "^Untergeschoben$" leer "$kopie" --print Probe.INF
rm "$tmp/share/zonaklok/Probe.INF"
BOOKSHELF="$tmp/nirgends;$tmp/regal" pruefe 0 "^Regal$" leer "$kopie" --print Probe.INF
cd "$tmp/regal"
pruefe 0 "^Regal$"   leer "$kopie" --print ./Probe.INF
cd /
rm "$tmp/regal/Probe.INF"
unset BOOKSHELF

# Books that cannot be shown: one line on stderr, status 1, nothing on stdout.
pruefe 1 leer "view.exe: cannot find the book Probe.INF (looked in: $tmp/libexec/zonaklok/Probe.en.INF " "$kopie" --print Probe.INF
printf '\177ELF\002\001\001\000\000' >"$tmp/binaer.INF"
pruefe 1 leer "is not a book: line 1: not UTF-8 text" "$kopie" --print "$tmp/binaer.INF"
: >"$tmp/leer.INF"
pruefe 1 leer "$tmp/leer.INF is not a book: the file is empty" "$kopie" --print "$tmp/leer.INF"
printf 'Text\n' >"$tmp/ohne.INF"
pruefe 1 leer "is not a book: no title" "$kopie" --print "$tmp/ohne.INF"
pruefe 1 leer "cannot read $tmp/ordner: Is a directory" "$kopie" --print "$tmp/ordner"
head -c 3000000 /dev/zero | tr '\0' 'a' >"$tmp/gross.INF"
pruefe 1 leer "larger than 1024 KiB" "$kopie" --print "$tmp/gross.INF"

# Without a display: the message on stderr, status 1, no crash; the same for a good book.
ohne_anzeige() { env -u DISPLAY -u WAYLAND_DISPLAY -u ZONAKLOK_HOST "$@"; }
ohne_anzeige "$kopie" Fehlt.INF >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fehlschlag "a missing book without a display exited $rc"
grep -q "cannot find the book Fehlt.INF" "$tmp/err" || fehlschlag "no message for a missing book without a display"
ohne_anzeige "$programm" Zonaklok.INF >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fehlschlag "a good book without a display exited $rc"
grep -q "^view.exe: no window (" "$tmp/err" || { fehlschlag "no message without a display"; cat "$tmp/err"; }

# A book that cannot be found still gets its window: the page that says why.
pruefe 1 leer "cannot find the book" "$kopie" --screenshot "$tmp/fehlt.png" Fehlt.INF
[ -s "$tmp/fehlt.png" ] || fehlschlag "no screenshot of the error page"
pruefe 0 leer leer "$programm" --screenshot "$tmp/buch.png" Zonaklok.INF
[ -s "$tmp/buch.png" ] || fehlschlag "no screenshot of the help book"

# The build's own viewer finds the build's help books beside itself, from any directory.
pruefe 0 "^Zonaklok - Help$" leer "$programm" --print Zonaklok.INF
LANGUAGE=de pruefe 0 "^Zonaklok - Hilfe$" leer "$programm" --print Zonaklok.INF
cmp -s "$bauordner/Zonaklok.INF" "$hilfebuch" || fehlschlag "the build's Zonaklok.INF differs from res/"

# An installation into a staging directory: the viewer finds the book relative to itself.
manifest_bewahren "$bauordner"
DESTDIR="$tmp/stufe" cmake --install "$bauordner" >/dev/null || fehlschlag "cmake --install failed"
installiert=$(find "$tmp/stufe" -path '*/libexec/zonaklok/view.exe' | head -n 1)
if [ -z "$installiert" ]; then
    fehlschlag "no libexec/zonaklok/view.exe in the installation"
else
    LANGUAGE=de pruefe 0 "^Zonaklok - Hilfe$" leer "$installiert" --print Zonaklok.INF
fi

# Output that cannot be written: its reason and status 1. A reader that has gone is no error.
for argumente in "--help" "--version" "--print Zonaklok.INF"; do
    # shellcheck disable=SC2086
    "$programm" $argumente >/dev/full 2>"$tmp/err"
    rc=$?
    [ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "view.exe: cannot write the output: No space left on device" ] ||
        fehlschlag "view.exe $argumente >/dev/full: exit $rc, stderr '$(cat "$tmp/err")'"
done
mkfifo "$tmp/rohr"
exec 4<>"$tmp/rohr" 5>"$tmp/rohr"
exec 4<&-
"$programm" --print Zonaklok.INF >&5 2>"$tmp/err"
rc=$?
exec 5>&-
[ $rc -eq 0 ] && [ ! -s "$tmp/err" ] || fehlschlag "view.exe --print into a closed pipe: exit $rc, stderr '$(cat "$tmp/err")'"

# A screenshot on a full disk (files may grow to 1 KiB) keeps the old file and says why.
head -c 5000 /dev/urandom >"$tmp/alt.png"
cp "$tmp/alt.png" "$tmp/alt.vorher"
(trap '' XFSZ; ulimit -f 1; exec "$programm" --screenshot "$tmp/alt.png" Zonaklok.INF) >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "view.exe: cannot write the screenshot to $tmp/alt.png: File too large" ] ||
    fehlschlag "screenshot on a full disk: exit $rc, stderr '$(cat "$tmp/err")'"
cmp -s "$tmp/alt.png" "$tmp/alt.vorher" || fehlschlag "a failed screenshot changed the old file"
[ "$(find "$tmp" -maxdepth 1 -name '.alt.png*' | wc -l)" -eq 0 ] || fehlschlag "a temporary file was left"

# A failed run leaves an existing screenshot as it was: a missing book, a file that is no book.
for buch in Fehlt.INF "$tmp/alt.vorher"; do
    cp "$tmp/alt.vorher" "$tmp/bleibt.png"
    pruefe 1 leer "is left as it was" "$programm" --screenshot "$tmp/bleibt.png" "$buch"
    cmp -s "$tmp/bleibt.png" "$tmp/alt.vorher" || fehlschlag "a failed run replaced the screenshot ($buch)"
done

# Thousands of broken links, one with a name of a megabyte, a control character in a heading's
# name: a few short warnings and a count.
{
    echo "@titel Viele"
    printf '[x](#%s)\n' "$(head -c 1000000 /dev/zero | tr '\0' 'n')"
    for i in $(seq 1 3000); do echo "[x](#fehlt$i)"; done
} >"$tmp/Viele.INF"
pruefe 0 "^Viele$" "and 2996 more warnings" "$programm" --print "$tmp/Viele.INF"
[ "$(wc -l <"$tmp/err")" -le 6 ] && [ "$(wc -c <"$tmp/err")" -lt 2000 ] ||
    fehlschlag "the warnings of a book of broken links: $(wc -l <"$tmp/err") lines, $(wc -c <"$tmp/err") bytes"

# A long BOOKSHELF and a long name: the line names a few places and counts the rest.
regal=$(for i in $(seq 1 1250); do printf '%s/regal-%04d-mit-einem-recht-langen-namen:' "$tmp" "$i"; done)
langer_name=$(head -c 5000 /dev/zero | tr '\0' 'b')
BOOKSHELF=$regal "$kopie" --print "$langer_name.INF" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fehlschlag "a book on a long BOOKSHELF: exit $rc"
[ "$(wc -l <"$tmp/err")" -eq 1 ] && [ "$(wc -c <"$tmp/err")" -lt 1000 ] && grep -q "more places)$" "$tmp/err" ||
    fehlschlag "a long BOOKSHELF gives a line of $(wc -c <"$tmp/err") bytes"
"$programm" --print "$tmp/$langer_name" 2>"$tmp/err" >/dev/null
[ "$(wc -c <"$tmp/err")" -lt 200 ] || fehlschlag "a long path gives a line of $(wc -c <"$tmp/err") bytes"
"$programm" --print A "$langer_name" 2>"$tmp/err" >/dev/null
[ "$(wc -c <"$tmp/err")" -lt 200 ] || fehlschlag "a long second book gives a line of $(wc -c <"$tmp/err") bytes"

# Only regular files are books: a FIFO is refused at once, not waited on (timeout: a hang fails).
mkfifo "$tmp/rohr.INF"
pruefe_zeitig() { timeout 10 "$@"; }
pruefe 1 leer "view.exe: cannot read $tmp/rohr.INF: not a regular file" pruefe_zeitig "$kopie" --print "$tmp/rohr.INF"
mkdir -p "$tmp/fifo-regal"
mkfifo "$tmp/fifo-regal/Rohr.INF"
BOOKSHELF="$tmp/fifo-regal" pruefe 1 leer "not a regular file" pruefe_zeitig "$kopie" --print Rohr.INF
pruefe 1 leer "view.exe: cannot read /dev/zero: not a regular file" "$kopie" --print /dev/zero
# A byte-order mark and CR LF line ends, as an editor elsewhere saves them.
printf '\357\273\277@titel Mit BOM\r\n\r\nText\r\r\n' >"$tmp/bom.INF"
pruefe 0 "^Mit BOM$" leer "$kopie" --print "$tmp/bom.INF"
grep -q $'\r' "$tmp/out" && fehlschlag "a CR of the book reached the output"

# The language is gettext's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; the settings' table is in
# tests/shell/sprache_programm.sh); this test runs in English over C.UTF-8, LANGUAGE=de German.
# A book named with a directory is taken as it is, whatever the language.
pruefe 0 "^Zonaklok - Hilfe$" leer "$programm" --print "$bauordner/Zonaklok.INF"
# Without the English book the German one is shown.
cp "$hilfebuch" "$tmp/regal/Nur.INF"
BOOKSHELF="$tmp/regal" pruefe 0 "^Zonaklok - Hilfe$" leer "$kopie" --print Nur.INF

# A missing book: a page that says so, naming the book and every place looked in with its path
# made plain (no "..": the data directory lies beside libexec), and status 1; in each language.
pruefe 1 leer "cannot find the book Fehlt.INF" "$kopie" --screenshot "$tmp/fehlt.png" Fehlt.INF
grep -q "$tmp/share/zonaklok/Fehlt.INF" "$tmp/err" || fehlschlag "the data directory is not named plainly: $(cat "$tmp/err")"
grep -q '\.\./' "$tmp/err" && fehlschlag "a path with .. in the message: $(cat "$tmp/err")"
pruefe 1 leer "cannot find the book Fehlt.INF" "$programm" --screenshot "$tmp/fehlt-en.png" Fehlt.INF
LANGUAGE=de pruefe 1 leer "das Buch Fehlt.INF ist nicht zu finden" "$programm" --screenshot "$tmp/fehlt-de.png" Fehlt.INF
cmp -s "$tmp/fehlt-de.png" "$tmp/fehlt-en.png" && fehlschlag "the missing book's page is the same in both languages"

# Both books in the build and installed beside each other.
cmp -s "$bauordner/Zonaklok.en.INF" "$(dirname "$hilfebuch")/Zonaklok.en.INF" || fehlschlag "the build's Zonaklok.en.INF differs from res/"
if [ -n "$installiert" ]; then
    pruefe 0 "^Zonaklok - Help$" leer "$installiert" --print Zonaklok.INF
    daten=$(dirname "$(dirname "$(dirname "$installiert")")")/share
    for datei in zonaklok/Zonaklok.en.INF applications/zonaklok-view.desktop icons/hicolor/scalable/apps/zonaklok.svg \
        icons/hicolor/scalable/apps/zonaklok-view.svg; do
        [ -f "$daten/$datei" ] || fehlschlag "$datei is not installed"
    done
    for groesse in 48 64 128; do
        for name in zonaklok zonaklok-view; do
            bild="$daten/icons/hicolor/${groesse}x$groesse/apps/$name.png"
            [ "$(identify -format '%wx%h' "$bild" 2>/dev/null)" = "${groesse}x$groesse" ] ||
                fehlschlag "$bild is not a $groesse x $groesse picture"
        done
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$daten/applications/zonaklok-view.desktop" || fehlschlag "the viewer's desktop entry is invalid"
    fi
    grep -q "^StartupWMClass=zonaklok-view$" "$daten/applications/zonaklok-view.desktop" ||
        fehlschlag "the viewer's desktop entry does not name its windows"
fi

[ "$fehler" -eq 0 ] && echo "view.exe: all checks passed"
exit "$fehler"
