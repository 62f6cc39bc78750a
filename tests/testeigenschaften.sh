#!/usr/bin/env bash
# Every test of the build has a time limit of its own and runs before the check that nothing it
# started is left (cmake/Testlauf.cmake), and every test that runs a script of tests/desktop has
# the label desktop, which the package build's test run leaves out: a test added without them is
# named.
# Usage: testeigenschaften.sh CTEST BUILD
set -u
ohne=$("$1" --test-dir "$2" --show-only=json-v1 | jq -r '
    .tests[] | select(.name != "nichts_uebrig")
    | (.properties // []) as $p
    | select(([$p[] | select(.name == "TIMEOUT")] | length) == 0
             or ([$p[] | select(.name == "FIXTURES_REQUIRED") | .value[]] | index("zk_testlauf") | not))
    | .name') || { echo "FAIL: ctest --show-only did not answer"; exit 1; }
[ -z "$ohne" ] || { echo "FAIL: without a TIMEOUT or the fixture zk_testlauf (zk_gtest, zk_tests_ordnen):"; echo "$ohne"; exit 1; }
desktop=$(cd "$(dirname "$0")/desktop" && pwd)/
ohne=$("$1" --test-dir "$2" --show-only=json-v1 | jq -r --arg desktop "$desktop" '
    .tests[] | select((.command // [])[0] // "" | startswith($desktop))
    | select([(.properties // [])[] | select(.name == "LABELS") | .value[]] | index("desktop") | not)
    | .name') || { echo "FAIL: ctest --show-only did not answer"; exit 1; }
[ -z "$ohne" ] || { echo "FAIL: a script of tests/desktop without the label desktop:"; echo "$ohne"; exit 1; }
echo "every test has a time limit and the check after it, every desktop script its label"
