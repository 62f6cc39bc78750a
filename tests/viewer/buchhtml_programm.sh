#!/usr/bin/env bash
# zonaklok-buch-html as the web build calls it: both help books become pages that an HTML parser
# reads back to the book's title, headings and links; errors are one line, exit non-zero, and
# leave standard output empty.
set -u
programm=$(realpath "$1")
buch_de=$(realpath "$2")
buch_en=$(realpath "$3")
fehler=0
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner tmp

fehlschlag() { echo "FAIL: $*"; fehler=1; }

# pruefe <status> <stdout pattern or leer> <stderr pattern or leer> args...
pruefe() {
    local status=$1 aus=$2 err=$3
    shift 3
    "$programm" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    [ "$rc" -eq "$status" ] || fehlschlag "zonaklok-buch-html $* exited $rc, expected $status"
    if [ "$aus" = leer ]; then [ ! -s "$tmp/out" ] || fehlschlag "zonaklok-buch-html $* wrote to stdout"
    elif ! grep -q -- "$aus" "$tmp/out"; then fehlschlag "zonaklok-buch-html $*: stdout lacks '$aus'"; fi
    if [ "$err" = leer ]; then [ ! -s "$tmp/err" ] || { fehlschlag "zonaklok-buch-html $* wrote to stderr"; cat "$tmp/err"; }
    else
        grep -q -- "$err" "$tmp/err" || { fehlschlag "zonaklok-buch-html $*: stderr lacks '$err'"; cat "$tmp/err"; }
        [ "$(wc -l <"$tmp/err")" -eq 1 ] || { fehlschlag "zonaklok-buch-html $*: not one line on stderr"; cat "$tmp/err"; }
    fi
}

# The page read back by Python's HTML parser, an oracle independent of the program: the title,
# the language, each heading with its level and anchor, the links, the text, and what must not be
# there (scripts, event handlers, any element outside the page's own few).
cat >"$tmp/lesen.py" <<'EOF'
import html.parser, json, sys

class Leser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.titel, self.sprache, self.kopf, self.text = "", None, None, []
        self.koepfe, self.ids, self.links, self.tags, self.attribute = [], [], [], set(), set()
        self.offen = []

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        a = dict(attrs)
        self.attribute.update(a)
        if "id" in a:
            self.ids.append(a["id"])
        if tag == "html":
            self.sprache = a.get("lang")
        if tag == "a":
            self.links.append(a.get("href"))
        if tag in ("h2", "h3"):
            self.kopf = [tag, a.get("id"), ""]
        self.offen.append(tag)

    def handle_endtag(self, tag):
        if tag in ("h2", "h3") and self.kopf:
            self.koepfe.append(self.kopf)
            self.kopf = None
        if self.offen and self.offen[-1] == tag:
            self.offen.pop()

    def handle_data(self, data):
        if self.offen and self.offen[-1] == "title":
            self.titel += data
        elif self.kopf:
            self.kopf[2] += data
        if "main" in self.offen:
            self.text.append(data)

leser = Leser()
leser.feed(sys.stdin.read())
leser.close()
json.dump({"titel": leser.titel, "sprache": leser.sprache, "koepfe": leser.koepfe, "ids": leser.ids,
           "links": leser.links, "tags": sorted(leser.tags), "attribute": sorted(leser.attribute),
           "text": "".join(leser.text)}, sys.stdout, ensure_ascii=False)
EOF

# The book read independently of the program's parser: its title, and each heading with its
# level and name, as the lines write them.
cat >"$tmp/buch.py" <<'EOF'
import json, re, sys

titel, koepfe = None, []
for zeile in open(sys.argv[1], encoding="utf-8"):
    zeile = zeile.rstrip("\r\n")
    if zeile.startswith("@titel "):
        titel = zeile[7:].strip()
    m = re.match(r"(@inhalt|==|=) (.*?)(?:\s*\{#([A-Za-z0-9_-]+)\})?\s*$", zeile)
    if m:
        koepfe.append(["h3" if m.group(1) == "==" else "h2", m.group(2).strip(), m.group(3)])
json.dump({"titel": titel, "koepfe": koepfe}, sys.stdout, ensure_ascii=False)
EOF

# Compares a page with its book: pruefe_seite <book> <page> <language>
cat >"$tmp/vergleich.py" <<'EOF'
import json, sys

seite, buch, sprache = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), sys.argv[3]
fehler = []
def soll(bedingung, text):
    if not bedingung:
        fehler.append(text)

soll(seite["sprache"] == sprache, "lang is %r, not %r" % (seite["sprache"], sprache))
soll(seite["titel"] == buch["titel"], "title %r, not %r" % (seite["titel"], buch["titel"]))
soll(len(seite["ids"]) == len(set(seite["ids"])), "an id twice")
# The headings in the order of the book's lines.
soll(len(seite["koepfe"]) == len(buch["koepfe"]), "%d headings, not %d" % (len(seite["koepfe"]), len(buch["koepfe"])))
for (tag, id_, text), (btag, btext, name) in zip(seite["koepfe"], buch["koepfe"]):
    soll(tag == btag and text == btext, "heading %s %r, not %s %r" % (tag, text, btag, btext))
    soll(id_ is not None, "heading %r without an anchor" % text)
    soll(name is None or id_ == name, "heading %r has the anchor %r, not %r" % (text, id_, name))
ziele = [l[1:] for l in seite["links"] if l and l.startswith("#")]
soll(len(ziele) == len(seite["links"]), "a link that is not within the page")
for ziel in ziele:
    soll(ziel in seite["ids"], "a link to #%s, which is no anchor" % ziel)
# Every chapter heading is linked to (by the contents), so a reader can reach every part.
for tag, id_, text in seite["koepfe"][1:]:
    soll(tag != "h2" or id_ in ziele, "no link to the chapter %r" % text)
soll(not set(seite["tags"]) - {"html", "head", "meta", "title", "style", "body", "div", "h1", "main",
                                "h2", "h3", "p", "ul", "li", "pre", "a", "span", "nav"},
     "elements beyond the page's own: %s" % seite["tags"])
soll(not [a for a in seite["attribute"] if a.startswith("on")], "an event handler attribute")
print("\n".join(fehler))
sys.exit(1 if fehler else 0)
EOF

pruefe_seite() {
    local buch=$1 sprache=$2 name
    name=$(basename "$buch")
    "$programm" "$buch" >"$tmp/$name.html" 2>"$tmp/err" || fehlschlag "$name: exit status $?"
    [ ! -s "$tmp/err" ] || { fehlschlag "$name: warnings"; cat "$tmp/err"; }
    head -c 15 "$tmp/$name.html" | grep -q '^<!DOCTYPE html>' || fehlschlag "$name: no HTML5 page"
    python3 "$tmp/lesen.py" <"$tmp/$name.html" >"$tmp/seite.json" || fehlschlag "$name: the page does not parse"
    python3 "$tmp/buch.py" "$buch" >"$tmp/buch.json" || fehlschlag "$name: the book does not parse"
    python3 "$tmp/vergleich.py" "$tmp/seite.json" "$tmp/buch.json" "$sprache" || fehlschlag "$name: the page is not the book"
}

# Both help books, called as the web build does: from another directory, the output redirected.
cd "$tmp"
pruefe_seite "$buch_de" de
pruefe_seite "$buch_en" en
cmp -s "$tmp/Zonaklok.INF.html" "$tmp/Zonaklok.en.INF.html" && fehlschlag "the German and English pages are the same"
# The same book, the same page: a build makes it again byte for byte.
"$programm" "$buch_de" | cmp -s - "$tmp/Zonaklok.INF.html" || fehlschlag "a second run differs"

# A book that tries to put markup into the page: its texts come back as text, nothing runs.
cat >"$tmp/Gift.en.INF" <<'EOF'
@titel </title><script>alert(1)</script>
@inhalt <b onclick="x()">Contents</b> {#inhalt}
= <img src=x onerror=alert(2)> & co {#a}
Text with <script>alert(3)</script>, "quotes" and 'apostrophes' & an [<a href="http://x">](#a).
- <iframe src="//x"></iframe>
|</pre><style>*{display:none}</style>
EOF
pruefe_seite "$tmp/Gift.en.INF" en
python3 "$tmp/lesen.py" <"$tmp/Gift.en.INF.html" >"$tmp/gift.json"
for stueck in '<script>alert(3)</script>, "quotes" and '"'apostrophes'"' & an <a href="http://x">.' \
              '<iframe src="//x"></iframe>' '</pre><style>*{display:none}</style>'; do
    jq -e --arg s "$stueck" '.text | contains($s)' "$tmp/gift.json" >/dev/null ||
        fehlschlag "the page does not show the book's text: $stueck"
done

# The command line and its errors, in English and in German.
export LANGUAGE= LC_ALL=C.UTF-8 LC_MESSAGES= LANG=
pruefe 0 "^Usage: zonaklok-buch-html BOOK" leer --help
pruefe 2 leer "^zonaklok-buch-html: no book given (try --help)$"
pruefe 2 leer "^zonaklok-buch-html: unknown option --farbe (try --help)$" --farbe "$buch_de"
pruefe 2 leer "^zonaklok-buch-html: only one book, not also B (try --help)$" A B
pruefe 1 leer "^zonaklok-buch-html: cannot read nirgends.INF: No such file or directory$" nirgends.INF
pruefe 1 leer "^zonaklok-buch-html: cannot read $tmp: Is a directory$" "$tmp"
printf '\x00\x01PNG\n' >"$tmp/binaer.INF"
pruefe 1 leer "^zonaklok-buch-html: $tmp/binaer.INF is not a book: line 1: not UTF-8 text" "$tmp/binaer.INF"
printf 'Text ohne Titel\n' >"$tmp/ohne.INF"
pruefe 1 leer "is not a book: no title" "$tmp/ohne.INF"
pruefe 0 '<h1>' leer -- "$buch_de"
# A book with broken links is still a page; the warnings say what is wrong, the first five.
{ echo '@titel W'; for i in 1 2 3 4 5 6 7; do echo "[x](#fehlt$i)"; echo; done; } >"$tmp/warnung.INF"
"$programm" "$tmp/warnung.INF" >"$tmp/out" 2>"$tmp/err" || fehlschlag "a book with warnings: exit status $?"
grep -q '<p>x</p>' "$tmp/out" || fehlschlag "a book with warnings: no page"
[ "$(grep -c 'no heading has that name' "$tmp/err")" -eq 5 ] || fehlschlag "not five warnings"
grep -q '^zonaklok-buch-html: .*warnung.INF: and 2 more warnings$' "$tmp/err" || fehlschlag "no count of the rest"
export LANGUAGE=de
pruefe 1 leer "^zonaklok-buch-html: nirgends.INF ist nicht lesbar: " nirgends.INF
pruefe 2 leer "^zonaklok-buch-html: kein Buch angegeben (siehe --help)$"
pruefe 0 "^Aufruf: zonaklok-buch-html BUCH" leer --help
# A reader that goes away early is no error.
"$programm" "$buch_de" | head -c 10 >/dev/null
[ "${PIPESTATUS[0]}" -eq 0 ] || fehlschlag "a closed pipe made an error"
# A full disk is.
if [ -w /dev/full ]; then
    "$programm" "$buch_de" >/dev/full 2>"$tmp/err" && fehlschlag "writing to a full disk succeeded"
    grep -q "^zonaklok-buch-html: die Ausgabe kann nicht geschrieben werden: " "$tmp/err" || { fehlschlag "no message on a full disk"; cat "$tmp/err"; }
fi
exit $fehler
