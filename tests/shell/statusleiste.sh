#!/usr/bin/env bash
# The status-bar snippets of docs/statusleiste.md, read from that file and run against the real
# stream of zonaklok --json --follow: each gives the lines its bar expects.
set -u
programm=$1
doku=$2
export TZ=Europe/Berlin
fehler=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falsch() { echo "FAIL: $*"; fehler=1; }

# The snippets call zonaklok by name.
mkdir "$tmp/bin"
ln -s "$(realpath "$programm")" "$tmp/bin/zonaklok"
export PATH="$tmp/bin:$PATH"

# The fenced block of the given language that contains the marker line.
block() {
    awk -v sprache="$1" -v marke="$2" '
        $0 == "```" sprache { drin = 1; text = ""; next }
        $0 == "```" && drin { drin = 0; if (index(text, marke)) { printf "%s", text; exit } next }
        drin { text = text $0 "\n" }' "$doku"
}

# Runs a command line until it has written two lines; the closed pipe then ends it.
zwei_zeilen() { timeout 30 sh -c "$1" | head -n 2; }

# waybar: the module's configuration is JSON, the script writes JSON objects with its keys.
block json '"custom/zonaklok"' >"$tmp/waybar.json"
jq -e '.["custom/zonaklok"].exec and .["custom/zonaklok"]["return-type"] == "json"' \
    < <(printf '{%s}' "$(cat "$tmp/waybar.json")") >/dev/null || falsch "waybar: the module is not valid JSON"
block sh "# zonaklok-waybar" >"$tmp/waybar.sh"
[ -s "$tmp/waybar.sh" ] || falsch "waybar: no script in $doku"
zwei_zeilen "sh '$tmp/waybar.sh'" >"$tmp/waybar.out"
[ "$(wc -l <"$tmp/waybar.out")" -eq 2 ] || falsch "waybar: not two lines"
jq -e -s 'length == 2 and all(.[]; (.text | test("^[^ ].* [0-9]+ min$")) and
          (.tooltip | split("\n") | length == 4 and (.[0] | test("^City: [0-9,]+ sek/TE;"))) and
          (.class | test("^tarif([1-9]|1[0-3])$")) and (.alt | length > 0))' "$tmp/waybar.out" >/dev/null ||
    { falsch "waybar: not the objects waybar reads"; cat "$tmp/waybar.out"; }

# i3blocks: command= of the block, one text line a second.
befehl=$(sed -n 's/^command=//p' "$doku")
[ -n "$befehl" ] || falsch "i3blocks: no command in $doku"
zwei_zeilen "$befehl" >"$tmp/i3blocks.out"
[ "$(grep -cE '^[^ ].* · Fern [0-9.]+ s/TE$' "$tmp/i3blocks.out")" -eq 2 ] ||
    { falsch "i3blocks: not the expected lines"; cat "$tmp/i3blocks.out"; }

# polybar: exec = of the module, one text line a second.
befehl=$(sed -n 's/^exec = //p' "$doku")
[ -n "$befehl" ] || falsch "polybar: no exec in $doku"
zwei_zeilen "$befehl" >"$tmp/polybar.out"
[ "$(grep -cE '^[^ ].* \| City [0-9.]+ s/TE \| Wechsel in [0-9]+ min$' "$tmp/polybar.out")" -eq 2 ] ||
    { falsch "polybar: not the expected lines"; cat "$tmp/polybar.out"; }

[ $fehler -eq 0 ] && echo "all status-bar snippets work"
exit $fehler
