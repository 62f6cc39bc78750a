#!/usr/bin/env bash
# The glyph cache as both programs meet it: a FIFO in its place holds up no screenshot, and a
# damaged cache is said once, rendered anew and replaced, never drawn.
#   Usage: schriftcache_programme.sh ZONAKLOK VIEW.EXE BOOK
set -u
zonaklok=$1
betrachter=$2
buch=$3
fehler=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TZ=Europe/Berlin XDG_CACHE_HOME=$tmp/cache
cache=$XDG_CACHE_HOME/zonaklok/glyphen-12-1

fehlschlag() { echo "FAIL: $*"; fehler=1; }

# bild <program> <png>: the program's screenshot, within a time limit.
bild() {
    case $1 in
    zonaklok) timeout 20 "$zonaklok" --screenshot "$2" --at "1996-12-27 10:30" --layout 768 ;;
    view.exe) timeout 20 "$betrachter" --screenshot "$2" "$buch" ;;
    esac
}

# A byte in the middle of the file changed: the coverage of some glyph.
verderben() {
    local groesse
    groesse=$(stat -c %s "$cache")
    printf '\x5a' | dd of="$cache" bs=1 seek=$((groesse / 2)) conv=notrunc status=none
}

for programm in zonaklok view.exe; do
    rm -rf "$XDG_CACHE_HOME"
    bild "$programm" "$tmp/ohne.png" 2>"$tmp/err" || fehlschlag "$programm without a cache: exit $?"
    [ -f "$cache" ] || { fehlschlag "$programm kept no glyph cache"; continue; }
    for fall in fifo beschaedigt; do
        rm -f "$cache"
        if [ "$fall" = fifo ]; then mkfifo "$cache"; else bild "$programm" "$tmp/x.png" 2>/dev/null; verderben; fi
        bild "$programm" "$tmp/$fall.png" 2>"$tmp/err"
        rc=$?
        [ $rc -eq 0 ] || fehlschlag "$programm with a $fall cache: exit $rc$([ $rc -eq 124 ] && echo ', held up')"
        cmp -s "$tmp/ohne.png" "$tmp/$fall.png" || fehlschlag "$programm with a $fall cache drew another picture"
        if [ "$fall" = beschaedigt ]; then
            [ "$(cat "$tmp/err")" = "$programm: the glyph cache $cache is damaged; its glyphs are rendered anew" ] ||
                fehlschlag "$programm with a damaged cache said '$(cat "$tmp/err")'"
        else
            [ ! -s "$tmp/err" ] || fehlschlag "$programm with a FIFO in the cache's place said '$(cat "$tmp/err")'"
        fi
        # Replaced by a good file: the next start is silent and draws the same.
        bild "$programm" "$tmp/danach.png" 2>"$tmp/err" || fehlschlag "$programm after a $fall cache: exit $?"
        [ -f "$cache" ] && [ ! -p "$cache" ] || fehlschlag "$programm left no good cache after a $fall one"
        [ ! -s "$tmp/err" ] || fehlschlag "$programm after a $fall cache said '$(cat "$tmp/err")'"
        cmp -s "$tmp/ohne.png" "$tmp/danach.png" || fehlschlag "$programm after a $fall cache drew another picture"
    done
done
[ $fehler -eq 0 ] && echo "the glyph cache holds up and misleads neither program"
exit $fehler
