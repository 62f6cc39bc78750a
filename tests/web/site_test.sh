#!/usr/bin/env bash
# The site make web writes (WEB_BUILD_DIR/site): the files to publish and nothing else, each
# script, WebAssembly, glyph atlas and icon named by the hash of its content, the page naming each of them and
# nothing that is missing, the licence notice naming what the WebAssembly holds; then the page in
# headless Chromium as it fails (site_fehler.mjs): without its .wasm, with a damaged one, without
# its script or its glyphs, in a browser without WebAssembly, from file://, with JavaScript off.
# A picture of each failing page goes into ARTEFACTS, to be looked at.
# Usage: site_test.sh WEB_BUILD_DIR ARTEFACTS
set -u
web=$1
site=$web/site
if [[ ! -f $site/index.html ]] || ! command -v chromium >/dev/null; then
    echo "no browser build or no Chromium: skipped"
    exit 77
fi
. "$(dirname "$0")/../desktop/pruefung.sh"
. "$(dirname "$0")/webserver.sh"
tmp_ordner tmp
artefakte=$(lauf_ordner "$2")

# ---- The folder's contents -------------------------------------------------------------------
# Each file matches one of these, each of these one file.
muster=('index.html' 'hilfe.html' 'hilfe.en.html' 'lizenzen.txt' 'zonaklok-[0-9a-f]{16}\.js'
        'zonaklok-[0-9a-f]{16}\.wasm' 'zonaklok-[0-9a-f]{16}\.svg' 'zonaklok-32-[0-9a-f]{16}\.png'
        'schrift-1-[0-9a-f]{16}\.bin' 'schrift-2-[0-9a-f]{16}\.bin' 'schrift-3-[0-9a-f]{16}\.bin'
        'schrift-4-[0-9a-f]{16}\.bin')
declare -A gefunden=()
for pfad in "$site"/* "$site"/.[!.]*; do
    [[ -e $pfad ]] || continue
    name=${pfad##*/}
    [[ -f $pfad && ! -L $pfad ]] || { melde "$name is not a plain file"; continue; }
    [[ $(stat -c %a "$pfad") == 644 ]] || melde "$name is mode $(stat -c %a "$pfad"), not 644"
    treffer=
    for m in "${muster[@]}"; do
        [[ $name =~ ^$m$ ]] && treffer=$m
    done
    [[ -n $treffer ]] || { melde "the site holds $name, which is not to be published"; continue; }
    [[ -z ${gefunden[$treffer]:-} ]] || melde "the site holds both ${gefunden[$treffer]} and $name"
    gefunden[$treffer]=$name
    # A name with a hash carries its content's.
    if [[ $name =~ -([0-9a-f]{16})\.[a-z]+$ ]]; then
        [[ ${BASH_REMATCH[1]} == $(sha256sum "$pfad" | cut -c1-16) ]] || melde "$name is not named by its content"
        grep -qF "\"$name\"" "$site/index.html" || melde "the page does not name $name"
    fi
done
for m in "${muster[@]}"; do
    [[ -n ${gefunden[$m]:-} ]] || melde "the site has no file like $m"
done
# Every file the page names is there.
while read -r ziel; do
    [[ $ziel == *://* || $ziel == \#* ]] && continue
    [[ -f $site/$ziel ]] || melde "the page names $ziel, which the site does not have"
done < <(grep -oE '(src|href)="[^"]*"|"(zonaklok|schrift)-[^"]*"' "$site/index.html" | sed -E 's/^(src|href)=//; s/"//g' | sort -u)
grep -q '@[A-Z_]*@' "$site/index.html" && melde "the page keeps a name to be filled in"
js=${gefunden['zonaklok-[0-9a-f]{16}\.js']:-}
wasm=${gefunden['zonaklok-[0-9a-f]{16}\.wasm']:-}
for wort in "$js" "$wasm" "The Zonaklok developers" "DejaVu" "Bitstream Vera" "musl" "Emscripten" \
    "Permission is hereby granted" "Europe/Berlin" "public domain"; do
    grep -qF "$wort" "$site/lizenzen.txt" || melde "the licence notice does not name $wort"
done
grep -q 'href="lizenzen.txt"' "$site/index.html" || melde "the page does not lead to the licence notice"
[[ -n $js && -n $wasm ]] || exit 1

# ---- The page as it fails --------------------------------------------------------------------
schrift=${gefunden['schrift-1-[0-9a-f]{16}\.bin']}
for fall in ganz ohne-wasm kaputt ohne-js ohne-schrift; do cp -r "$site" "$tmp/$fall"; done
rm "$tmp/ohne-wasm/$wasm" "$tmp/ohne-js/$js" "$tmp/ohne-schrift/$schrift"
head -c 4096 /dev/urandom >"$tmp/kaputt/$wasm"
webserver_starten "$tmp" "$tmp/server.log" || exit 1
node --experimental-websocket "$(dirname "$0")/site_fehler.mjs" "http://127.0.0.1:$port" \
    "file://$tmp/ganz/index.html" "$js" "$wasm" "$schrift" "$artefakte" || fehler=1

[[ $fehler -eq 0 ]] && echo "site: all checks pass"
exit $fehler
