#!/usr/bin/env bash
# The Debian package: built as `make deb` builds it, lintian finds nothing to warn about, it holds
# what the install manifest lists (the manual page and changelog gzipped, the copyright added),
# and unpacked into a temporary directory the clock finds its modules, viewer and book there;
# its desktop entries and AppStream metadata validate.
#   paket.sh VERSION BUILD_DIR ARTEFACTS
set -u
version=$1
quelle=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$2" "$3"
bau=$(cd "$2" && pwd)
artefakte=$(cd "$3" && pwd)
. "$quelle/tests/desktop/xvfb.sh"
. "$quelle/tests/desktop/installiert.sh"
noetig dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate Xvfb xdotool

tmp_ordner auspack

"$quelle/tools/deb-bauen" "$bau" "$artefakte" >"$artefakte/deb-bauen.log" 2>&1 || {
    cat "$artefakte/deb-bauen.log"
    melde "tools/deb-bauen"
    exit 1
}
paket=$(tail -n 1 "$artefakte/deb-bauen.log")
[ "$(basename "$paket")" = "zonaklok_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] ||
    melde "the package is $paket, not of version $version"
dpkg-deb -I "$paket" >"$artefakte/info.txt"
echo "== $(stat -c %s "$paket") bytes" >>"$artefakte/info.txt"

# No error, no warning; what lintian says at all is kept.
lintian --fail-on error,warning --display-info "$paket" >"$artefakte/lintian.txt" 2>&1 ||
    melde "lintian: $(grep -E '^[EW]:' "$artefakte/lintian.txt")"

# The package's files are the installed ones, owned by root, with the modes Debian wants.
dpkg-deb --contents "$paket" >"$artefakte/inhalt.txt"
awk '$1 ~ /^-/ {sub(/^\./, "", $6); print $6}' "$artefakte/inhalt.txt" | sort >"$artefakte/dateien.txt"
{
    awk '{sub(/\/share\/man\/.*\.[0-9]$/, "&.gz"); print}' "$bau/install_manifest.txt"
    echo /usr/share/doc/zonaklok/copyright
    echo /usr/share/doc/zonaklok/changelog.gz
} | sort >"$artefakte/erwartet.txt"
diff "$artefakte/erwartet.txt" "$artefakte/dateien.txt" >"$artefakte/unterschied.txt" ||
    melde "the package's files differ from the install manifest: $(cat "$artefakte/unterschied.txt")"
awk '$2 != "root/root" {print}' "$artefakte/inhalt.txt" | grep . && melde "files not owned by root"
for datei in /usr/bin/zonaklok /usr/libexec/zonaklok/view.exe; do
    grep -q -- "^-rwxr-xr-x .* \.$datei$" "$artefakte/inhalt.txt" || melde "$datei is not mode 755"
done

dpkg-deb -x "$paket" "$auspack"
wurzel=$auspack/usr
for programm in bin/zonaklok libexec/zonaklok/view.exe libexec/zonaklok/zk_host_x11.so \
    libexec/zonaklok/zk_host_wayland.so libexec/zonaklok/zk_zeichnen.so; do
    file -b "$wurzel/$programm" | grep -q ", stripped" || melde "$programm is not stripped"
done
cd /
[ "$("$wurzel/bin/zonaklok" --version)" = "zonaklok $version" ] || melde "--version does not name $version"
gzip -t "$wurzel/share/doc/zonaklok/changelog.gz" "$wurzel/share/man/man1/zonaklok.1.gz" || melde "gzip"
man -l "$wurzel/share/man/man1/zonaklok.1.gz" >/dev/null 2>&1 || melde "the manual page does not format"
# The German manual page beside it, where man finds it for a German user.
LANG=C.UTF-8 man -l "$wurzel/share/man/de/man1/zonaklok.1.gz" 2>/dev/null | grep -q "^BESCHREIBUNG" ||
    melde "the German manual page is missing or does not format"

for eintrag in "$wurzel"/share/applications/*.desktop; do
    desktop-file-validate "$eintrag" >>"$artefakte/desktop-file-validate.txt" 2>&1 ||
        melde "$(basename "$eintrag") is not valid"
done
metainfo=$wurzel/share/metainfo/de.zonaklok.zonaklok.metainfo.xml
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$artefakte/appstreamcli.txt" 2>&1 ||
    melde "appstreamcli validate: $(cat "$artefakte/appstreamcli.txt")"
grep -q "<release version=\"$version\"" "$metainfo" || melde "the metainfo's releases lack $version"
zcat "$wurzel/share/man/man1/zonaklok.1.gz" | head -n 1 | grep -q "\"zonaklok $version\"" ||
    melde "the manual page's header does not name $version"
# The metadata, its desktop entry and icon as a software centre sees them together.
appstreamcli validate-tree --pedantic --no-net --no-color "$auspack" >"$artefakte/validate-tree.txt" 2>&1 ||
    melde "appstreamcli validate-tree: $(cat "$artefakte/validate-tree.txt")"

xvfb_starten 1280 1024 || melde "Xvfb"
installierte_uhr_pruefen "$wurzel" "$artefakte"

[ $fehler -eq 0 ] && echo "paket: all checks pass"
exit $fehler
