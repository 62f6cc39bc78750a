#!/usr/bin/env bash
# Builds the browser build (make web's) into a directory of the test build, for the web tests.
# Without emscripten the web tests are skipped (77); the install step provides it.
# Usage: bauen.sh SOURCE_DIR WEB_BUILD_DIR ZK_SCHRIFTATLAS [ZONAKLOK_BUCH_HTML]
set -eu
quelle=$1
shift
if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
    echo "emscripten or node is not installed: the browser build is not tested"
    exit 77
fi
"$quelle/tools/web-bauen" "$quelle" "$@"
