#!/usr/bin/env bash
# Installs into a temporary DESTDIR and runs the installed clock from another directory: the
# files land where they belong, --print works, the desktop entry is valid, the clock's About
# button opens the installed viewer on the installed book, the windows alone carry the desktop
# entry's name, the screenshots are the build's, and the manifest removes it all.
set -u
bau=$(cd "$1" && pwd)
quelle=$(cd "$(dirname "$0")/../.." && pwd)
. "$quelle/tests/desktop/xvfb.sh"
artefakte=$(lauf_ordner "$2")
. "$quelle/tests/desktop/installiert.sh"

tmp_ordner ziel
manifest_bewahren "$bau"
prefix=/opt/zonaklok-test
DESTDIR="$ziel" cmake --install "$bau" --prefix "$prefix" >"$artefakte/install.log" || melde "cmake --install"
wurzel="$ziel$prefix"

for datei in bin/zonaklok libexec/zonaklok/view.exe libexec/zonaklok/zk_host_x11.so \
    libexec/zonaklok/zk_host_wayland.so libexec/zonaklok/zk_zeichnen.so libexec/zonaklok/zk_zugang.so share/zonaklok/Zonaklok.INF share/applications/de.zonaklok.zonaklok.desktop \
    share/icons/hicolor/32x32/apps/zonaklok.png share/man/man1/zonaklok.1 share/man/de/man1/zonaklok.1 \
    share/locale/de/LC_MESSAGES/zonaklok.mo; do
    [ -f "$wurzel/$datei" ] || melde "$datei not installed"
done
[ -x "$wurzel/bin/zonaklok" ] || melde "bin/zonaklok not executable"

cd /
TZ=Europe/Berlin "$wurzel/bin/zonaklok" --print --at "1996-12-27 10:30" >"$artefakte/print.txt" || melde "--print"
grep -q "Vor- und Nachmittagstarif" "$artefakte/print.txt" || melde "--print shows the wrong period"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$wurzel/share/applications/de.zonaklok.zonaklok.desktop" || melde "desktop entry invalid"
fi
man -l "$wurzel/share/man/man1/zonaklok.1" >/dev/null 2>&1 || melde "manual page does not format"
LANG=C.UTF-8 man -l "$wurzel/share/man/de/man1/zonaklok.1" 2>/dev/null | grep -q "^BESCHREIBUNG" ||
    melde "the German manual page does not format"
# The installed programs find their installed German words.
LANGUAGE=de LC_ALL=C.UTF-8 "$wurzel/bin/zonaklok" --help | grep -q "^Aufruf: zonaklok" || melde "zonaklok --help not in German"
LANGUAGE=de LC_ALL=C.UTF-8 "$wurzel/libexec/zonaklok/view.exe" --help | grep -q "^Aufruf: view.exe" ||
    melde "view.exe --help not in German"

# The installed clock finds the installed viewer, which finds the installed book.
xvfb_starten 1280 1024 || melde "Xvfb"
installierte_uhr_pruefen "$wurzel" "$artefakte"
installierte_fenster_pruefen "$wurzel" "$artefakte"
installierte_bilder_pruefen "$wurzel" "$artefakte" "$bau/zonaklok"

# Everything the install wrote is listed in the manifest (without DESTDIR), as make uninstall reads it.
make -s -C "$quelle" uninstall BUILD="$bau" DESTDIR="$ziel" >/dev/null || melde "make uninstall"
rest=$(find "$ziel" -type f | head)
[ -z "$rest" ] || melde "left after make uninstall: $rest"
for verzeichnis in libexec/zonaklok share/zonaklok; do
    [ ! -d "$wurzel/$verzeichnis" ] || melde "make uninstall left the directory $verzeichnis"
done

[ $fehler -eq 0 ] && echo "installation: all checks pass"
exit $fehler
