#!/usr/bin/env bash
# The Debian packages as a packager builds them and a user installs them: dpkg-buildpackage in a
# clean copy of the tree (make deb), lintian on the .changes (source and binaries), the files of
# the package and its -dbgsym; then installed with apt-get on this machine: the installed clock's
# screenshots, the package's autopkgtest (autopkgtest FILE.changes -- null; the installed windows
# under Xvfb are among its tests), and a purge that leaves nothing behind.
#   paket.sh VERSION BUILD_DIR ARTEFACTS ZONAKLOK
# ZONAKLOK is the build's program, whose screenshots the installed one's must equal. Installing
# needs root (or sudo without a password); without it the test ends as skipped after the checks
# of the built packages.
set -u
version=$1
quelle=$(cd "$(dirname "$0")/../.." && pwd)
vergleich=$4
. "$quelle/tests/desktop/xvfb.sh"
# The packages are built in a directory of the run's own: runs side by side build their own.
bau=$(lauf_ordner "$2")
artefakte=$(lauf_ordner "$3")
. "$quelle/tests/desktop/installiert.sh"
noetig dpkg-buildpackage dpkg-deb jq lintian appstreamcli desktop-file-validate autopkgtest apt-get flock \
    Xvfb xdotool xprop compare
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=$bau/zonaklok_${version}_$arch.changes
paket=$bau/zonaklok_${version}_$arch.deb
dbgsym=$bau/zonaklok-dbgsym_${version}_$arch.deb

# The info tags lintian may still give, and why each stays. Any other tag fails the test: mend
# what it finds, or name it here with the reason.
declare -A erlaubt=(
    # Four bytes of machine code in the program that happen to read "LiK".
    [spelling-error-in-binary]=1
    # debian/copyright carries the licence of the font whose glyphs the browser build embeds;
    # no file of this source is under it, so no Files paragraph names it.
    [unused-license-paragraph-in-dep5-copyright]=1
    # The German manual page's translations, one paragraph a line as po4a keeps them, and the
    # bill reader's fuzzing corpus, whose long line is one of its cases.
    [very-long-line-length-in-source-file]=1
)

tmp_ordner auspack
# A run that ends early (a failed step, its time limit) purges what it installed.
installiert=0
nicht_installiert_lassen() { [ $installiert -eq 0 ] || entfernen >/dev/null 2>&1; }
beim_ende nicht_installiert_lassen

# ---- the packages, built as a packager builds them ------------------------------------------
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
if ! make -s -C "$quelle" deb DEB_BUILD="$bau" JOBS="$jobs" >"$artefakte/dpkg-buildpackage.log" 2>&1; then
    tail -n 60 "$artefakte/dpkg-buildpackage.log"
    melde "make deb (dpkg-buildpackage) failed"
    exit 1
fi
for datei in "$changes" "$paket" "$dbgsym" "$bau/zonaklok_$version.dsc" "$bau/zonaklok_$version.tar.xz"; do
    [ -f "$datei" ] || melde "make deb did not make $(basename "$datei")"
done
# The package's own tests ran (dh_auto_test), none of those its build labels as needing a desktop
# or a browser; with nocheck, debian/rules neither builds nor runs them.
grep -q "tests passed, 0 tests failed" "$artefakte/dpkg-buildpackage.log" || melde "dh_auto_test ran no tests"
paketbau=$(echo "$bau"/zonaklok/obj-*)
ctest --test-dir "$paketbau" --show-only=json-v1 | jq -r '.tests[]
    | select([(.properties // [])[] | select(.name == "LABELS") | .value[]] | index("desktop") or index("web"))
    | .name' >"$artefakte/desktop-tests.txt"
[ -s "$artefakte/desktop-tests.txt" ] || melde "the package build has no tests labelled desktop or web"
while read -r name; do
    melde "dh_auto_test ran $name, which needs a desktop or a browser"
done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/p' "$artefakte/dpkg-buildpackage.log" |
    grep -Fxf "$artefakte/desktop-tests.txt")
regeln() { (cd "$bau/zonaklok" && DEB_BUILD_OPTIONS=$1 make -s -n -f debian/rules "$2"); }
regeln nocheck override_dh_auto_test | grep -q ctest && melde "with nocheck, dh_auto_test runs ctest"
regeln nocheck override_dh_auto_configure | grep -q -- "-DZONAKLOK_TESTS=OFF" || melde "with nocheck, the tests are built"
regeln "" override_dh_auto_test | grep -q ctest || melde "without nocheck, dh_auto_test runs no ctest"

# lintian on the source and the binaries: no error, no warning, no info but those named above.
# As an unprivileged user where the test runs as root, as lintian asks.
als_nutzer=()
[ "$(id -u)" -eq 0 ] && als_nutzer=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
# It reads copies of the upload in a directory of its own: the build may lie where that user
# cannot reach it (a clone in a private directory).
lintian_heim=$(mktemp -d)
chmod 777 "$lintian_heim"
cp "$changes" $(awk '/^Files:/ { drin = 1; next } /^[^ ]/ { drin = 0 } drin { print d "/" $NF }' d="$bau" "$changes") \
    "$lintian_heim/"
chmod a+r "$lintian_heim"/*
(cd "$lintian_heim" && HOME=$lintian_heim TMPDIR=$lintian_heim "${als_nutzer[@]}" lintian --pedantic --display-info \
    --display-experimental --fail-on error,warning "$(basename "$changes")") >"$artefakte/lintian.txt" 2>&1 ||
    melde "lintian: $(grep -E '^[EW]:' "$artefakte/lintian.txt")"
rm -rf "$lintian_heim"
while read -r art _ tag _; do
    case $art in
    I: | X: | P:) [ -n "${erlaubt[$tag]:-}" ] || melde "lintian says $art $tag, which is not known to stay" ;;
    E: | W:) melde "lintian: $art $tag" ;;
    esac
done < <(sed -E 's/^([A-Z]:) zonaklok( source)?: /\1 _ /' "$artefakte/lintian.txt")

# The package's files are what the build installs, the manual pages gzipped, the copyright and
# the changelog added; owned by root; the programs executable and stripped.
dpkg-deb --contents "$paket" >"$artefakte/inhalt.txt"
awk '$1 ~ /^-/ {sub(/^\./, "", $6); print $6}' "$artefakte/inhalt.txt" | sort >"$artefakte/dateien.txt"
{
    awk '{sub(/\/share\/man\/.*\.[0-9]$/, "&.gz"); print}' "$bau"/zonaklok/obj-*/install_manifest.txt
    echo /usr/share/doc/zonaklok/copyright
    echo /usr/share/doc/zonaklok/changelog.gz
} | sort >"$artefakte/erwartet.txt"
diff "$artefakte/erwartet.txt" "$artefakte/dateien.txt" >"$artefakte/unterschied.txt" ||
    melde "the package's files differ from what the build installs: $(cat "$artefakte/unterschied.txt")"
awk '$2 != "root/root" {print}' "$artefakte/inhalt.txt" | grep . && melde "files not owned by root"
for datei in /usr/bin/zonaklok /usr/libexec/zonaklok/view.exe; do
    grep -q -- "^-rwxr-xr-x .* \.$datei$" "$artefakte/inhalt.txt" || melde "$datei is not mode 755"
done
dpkg-deb -x "$paket" "$auspack"
dpkg-deb -x "$dbgsym" "$auspack/dbgsym"
# Each program and module is stripped, and its debug symbols are in the -dbgsym package under its
# build id.
elf=0
while IFS= read -r -d '' programm; do
    file -b "$programm" | grep -q '^ELF' || continue
    elf=$((elf + 1))
    file -b "$programm" | grep -q ", stripped" || melde "${programm#"$auspack"} is not stripped"
    kennung=$(readelf -n "$programm" | awk '/Build ID:/ {print $3}')
    [ -n "$kennung" ] && [ -f "$auspack/dbgsym/usr/lib/debug/.build-id/${kennung:0:2}/${kennung:2}.debug" ] ||
        melde "zonaklok-dbgsym has no debug symbols of ${programm#"$auspack"} (build id $kennung)"
done < <(find "$auspack/usr" -type f -print0)
[ $elf -ge 5 ] || melde "the package holds $elf programs and modules, not the clock, the viewer and three modules"
dpkg-deb -f "$dbgsym" Depends | grep -q "^zonaklok (= $version)$" || melde "zonaklok-dbgsym does not depend on zonaklok $version"

# The versions agree: the build's, the changelog's, the manual page's and the metadata's.
[ "$(dpkg-deb -f "$paket" Version)" = "$version" ] || melde "the package's version is not $version"
zcat "$auspack/usr/share/man/man1/zonaklok.1.gz" | head -n 1 | grep -q "\"zonaklok $version\"" ||
    melde "the manual page's header does not name $version"
metainfo=$auspack/usr/share/metainfo/de.zonaklok.zonaklok.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || melde "the metainfo's releases lack $version"
for eintrag in "$auspack"/usr/share/applications/*.desktop; do
    desktop-file-validate "$eintrag" >>"$artefakte/desktop-file-validate.txt" 2>&1 ||
        melde "$(basename "$eintrag") is not valid"
done
# The metadata with its desktop entry and icon, as a software centre sees them together.
appstreamcli validate-tree --pedantic --no-net --no-color "$auspack" >"$artefakte/validate-tree.txt" 2>&1 ||
    melde "appstreamcli validate-tree: $(cat "$artefakte/validate-tree.txt")"

# ---- installed with apt-get ----------------------------------------------------------------
als_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "SKIP: installing the package needs root or sudo without a password"
        [ $fehler -eq 0 ] && exit 77
        exit 1
    fi
    als_root=(sudo -n)
fi
# One run of this test on the machine at a time: runs side by side would install and purge the
# same package under each other.
{ exec 9>/run/lock/zonaklok-paket-test.lock; } 2>/dev/null || exec 9>/tmp/zonaklok-paket-test.lock
flock -w 900 9 || { melde "another run of the package test held the machine for 15 minutes"; exit 1; }
# The packages dpkg has (installed, or their configuration left), as "NAME:ARCH STATE".
pakete() { dpkg-query -W -f '${Package}:${Architecture} ${db:Status-Abbrev}\n' | awk '$2 != "un"' | sort; }
if pakete | grep -qE "^zonaklok(-dbgsym)?:"; then
    echo "SKIP: zonaklok is installed on this machine already; the test leaves it alone"
    [ $fehler -eq 0 ] && exit 77
    exit 1
fi
pakete >"$artefakte/pakete-vorher.txt"
apt_get() { DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"; }
# Purges the packages and whatever apt installed along with them.
entfernen() {
    local neu
    apt_get purge zonaklok zonaklok-dbgsym
    neu=$(comm -13 "$artefakte/pakete-vorher.txt" <(pakete) | awk '{print $1}')
    [ -z "$neu" ] || apt_get purge $neu
}
installiert=1
apt_get install --no-install-recommends "$paket" "$dbgsym" >"$artefakte/apt-install.log" 2>&1 ||
    melde "apt-get install: $(tail -n 5 "$artefakte/apt-install.log")"
dpkg-query -L zonaklok zonaklok-dbgsym | sort -u >"$artefakte/installierte-dateien.txt"

# The installed clock's screenshots against the build's; its windows are the autopkgtest's.
export XDG_CACHE_HOME=$auspack/cache
cd /
installierte_bilder_pruefen /usr "$artefakte" "$vergleich"

# The package's own tests against the installed package.
timeout -k 10 900 "${als_root[@]}" autopkgtest "$changes" -o "$artefakte/autopkgtest" -- null \
    >"$artefakte/autopkgtest.log" 2>&1
status=$?
[ $status -eq 0 ] || melde "autopkgtest: status $status: $(cat "$artefakte/autopkgtest/summary" 2>/dev/null)"

# Purged, nothing is left: no package, none of its files, the machine's packages as before.
apt_get purge zonaklok zonaklok-dbgsym >"$artefakte/apt-purge.log" 2>&1 || melde "apt-get purge"
installiert=0
comm -13 "$artefakte/pakete-vorher.txt" <(pakete) >"$artefakte/pakete-neu.txt"
if [ -s "$artefakte/pakete-neu.txt" ]; then
    melde "installed with the package and left after the purge: $(cat "$artefakte/pakete-neu.txt")"
    entfernen >>"$artefakte/apt-purge.log" 2>&1
fi
pakete | grep -E "^zonaklok(-dbgsym)?:" && melde "dpkg still has zonaklok after the purge"
while read -r datei; do
    # Directories the package shares with others (/usr, /usr/share/icons ...) stay.
    [ -e "$datei" ] && ! [ -d "$datei" ] && melde "left after the purge: $datei"
done <"$artefakte/installierte-dateien.txt"
for verzeichnis in /usr/libexec/zonaklok /usr/share/zonaklok /usr/share/doc/zonaklok /usr/share/doc/zonaklok-dbgsym; do
    [ ! -e "$verzeichnis" ] || melde "left after the purge: $verzeichnis"
done

[ $fehler -eq 0 ] && echo "paket: all checks pass"
exit $fehler
