# The common part of the package's tests: sourced by each, it reports failed checks (melde; end
# the test with exit $fehler), keeps the user's glyph cache in the test's own directory, and
# names the directory for pictures and logs (artefakte).
set -u
fehler=0
melde() { echo "FAIL: $*" >&2; fehler=1; }
tmp=${AUTOPKGTEST_TMP:?these tests run under autopkgtest}
artefakte=${AUTOPKGTEST_ARTIFACTS:-$tmp}
mkdir -p "$artefakte"
export XDG_CACHE_HOME=$tmp/cache TZ=Europe/Berlin
unset LANGUAGE LC_ALL LC_MESSAGES LANG
