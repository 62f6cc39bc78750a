#!/usr/bin/env bash
# zonaklok in the user's language: --help (within 80 columns, as the viewer's), the error lines, the words of --cost, --cheapest, --bill and --print (the
# weekday too, the catalogue's German in German), the quotation marks of one kind in each language, the context menu
# (in its own test), the meter's and the week's words, the help viewer's words, its errors and its book in German or
# English by gettext's order of the locale variables, --json and the window's face the same in every language. The meter and the week are compared with the pictures kept in bildschirmfotos/ (German) and
# bildschirmfotos/englisch/.
set -u
programm=$1
betrachter=$2
bilder=$(dirname "$0")/bildschirmfotos
declare -A bilder_in=([de]="$bilder" [en]="$bilder/englisch")
export TZ=Europe/Berlin
fehler=0
. "$(dirname "$0")/../desktop/pruefung.sh"
tmp_ordner tmp
falsch() { echo "FAIL: $*"; fehler=1; }
# The same picture, pixel by pixel (another zlib may write other bytes).
gleiches_bild() { cmp -s "$1" "$2" || [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
for l in de_DE en_US; do
    locale -a 2>/dev/null | grep -qix "$l.utf-\{0,1\}8" || { echo "SKIP: the locale $l.UTF-8 is missing (tools/install-deps makes it)"; exit 77; }
done

# Each language setting and the language it must give: "LANG LANGUAGE LC_ALL sprache".
faelle=(
    "de_DE.UTF-8 - - de"
    "en_US.UTF-8 - - en"
    "C - - en"
    "en_US.UTF-8 de:en - de"
    "de_DE.UTF-8 en - en"
    "de_DE.UTF-8 - en_US.UTF-8 en"
    "C de:en - en"
)
declare -A erwartet_fenster seite_in erwartet_buch erwartet_betrachter erwartet_hilfe erwartet_fehler erwartet_rat erwartet_format erwartet_summe erwartet_zeitzone erwartet_tz
declare -A erwartet_kosten erwartet_guenstigst erwartet_rechnung erwartet_feld erwartet_wechsel erwartet_kaputt
declare -A fremde_wotage=([de]="Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday"
    [en]="Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag|Sonntag")
# The other language's quotation marks (a German line never has the English ones, nor an English line the German),
# as alternatives: a bracket would match their bytes one by one where the locale is not UTF-8.
declare -A fremde_zeichen=([de]='"|„|“' [en]='»|«|„|“')
erwartet_summe=([de]="Summe  : 5 TE = 0,60 DM" [en]="Total    : 5 TE = 0,60 DM")
erwartet_kosten=([de]="Beginn : Montag, 01.07.1996 19:00:00 (UTC+02:00)|ab Montag, 01.07.1996 19:00:00  Freizeittarif  150 sek/TE  5 TE"
    [en]="Start    : Monday, 01.07.1996 19:00:00 (UTC+02:00)|from Monday, 01.07.1996 19:00:00  Freizeittarif  150 s/TE  5 TE")
erwartet_guenstigst=([de]="Günstigst : Dienstag, 02.07.1996 01:59:30 (UTC+02:00)   31 TE =  3,72 DM"
    [en]="Cheapest : Tuesday, 02.07.1996 01:59:30 (UTC+02:00)   31 TE =  3,72 DM")
erwartet_rechnung=([de]="Rechnung aus (Standardeingabe), Zeitzone Europe/Berlin" [en]="Bill from (standard input), time zone Europe/Berlin")
erwartet_feld=([de]="zonaklok: (Standardeingabe):3: 1 Feld, wo ein Gespräch 3 hat (beginn,dauer,zone): »x«"
    [en]="zonaklok: (standard input):3: 1 field where a call has 3 (beginn,dauer,zone): \"x\"")
erwartet_wechsel=([de]="nächster Wechsel: Freitag, 27.12.1996 um 18:00:00 → Feiertags-Freizeittarif"
    [en]="next change: Friday, 27.12.1996 at 18:00:00 → Feiertags-Freizeittarif")
erwartet_kaputt=([de]="ist kein Buch: Zeile 2: kein UTF-8-Text (die Datei ist wohl binär)"
    [en]="is not a book: line 2: not UTF-8 text (the file may be binary)")
erwartet_zeitzone=([de]="Zeitzone: Europe/Berlin (UTC+02:00)" [en]="Time zone: Europe/Berlin (UTC+02:00)")
erwartet_hilfe=([de]="Aufruf: zonaklok" [en]="Usage: zonaklok")
erwartet_fehler=([de]="zonaklok: --zone: »mond« ist keine Zone" [en]="zonaklok: --zone: \"mond\" is not a zone")
erwartet_rat=([de]="»zonaklok --help« gibt weitere Auskunft." [en]="Try \"zonaklok --help\" for more information.")
erwartet_format=([de]="unbekannter Platzhalter »{x}«" [en]="unknown placeholder \"{x}\"")
erwartet_buch=([de]="Zonaklok - Hilfe" [en]="Zonaklok - Help")
erwartet_betrachter=([de]="view.exe: kein Buch angegeben (siehe --help)" [en]="view.exe: no book given (try --help)")
erwartet_fenster=([de]="zonaklok: kein Fenster (keine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)"
    [en]="zonaklok: no window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set)")
erwartet_tz=([de]="zonaklok: --tz: »Mond/Basis« ist keine Zone der Zeitzonendatenbank"
    [en]="zonaklok: --tz: \"Mond/Basis\" is not a zone of the time-zone database")

# The lines of a file wider than 80 columns, counted in characters (an umlaut is one, not two bytes).
zu_breit() {
    local LC_ALL=C.UTF-8 zeile
    while IFS= read -r zeile; do [ ${#zeile} -le 80 ] || printf '%s: %s\n' "${#zeile}" "$zeile"; done <"$1"
}

mit() {
    local lang=$1 language=$2 lcall=$3
    shift 3
    local umgebung=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "LANG=$lang")
    [ "$language" != - ] && umgebung+=("LANGUAGE=$language")
    [ "$lcall" != - ] && umgebung+=("LC_ALL=$lcall")
    "${umgebung[@]}" "$@"
}

printf '@titel T\n\001\n' >"$tmp/kaputt.INF"
for fall in "${faelle[@]}"; do
    read -r lang language lcall sprache <<<"$fall"
    name="LANG=$lang LANGUAGE=$language LC_ALL=$lcall"
    mit "$lang" "$language" "$lcall" "$programm" --help >"$tmp/hilfe" || falsch "$name: --help failed"
    grep -qF "${erwartet_hilfe[$sprache]}" "$tmp/hilfe" || { falsch "$name: --help not in $sprache"; head -n 2 "$tmp/hilfe"; }
    mit "$lang" "$language" "$lcall" "$betrachter" --help >"$tmp/hilfe.betrachter" || falsch "$name: view.exe --help failed"
    for datei in "$tmp/hilfe" "$tmp/hilfe.betrachter"; do
        [ -z "$(zu_breit "$datei")" ] || { falsch "$name: $(head -c 20 "$datei" | head -n 1) wider than 80 columns"; zu_breit "$datei"; }
    done
    mit "$lang" "$language" "$lcall" "$programm" --cost 60 --zone mond 2>"$tmp/fehler"
    [ $? -eq 2 ] || falsch "$name: a usage error not with status 2"
    grep -qF "${erwartet_fehler[$sprache]}" "$tmp/fehler" || { falsch "$name: the error line not in $sprache"; cat "$tmp/fehler"; }
    grep -qxF "${erwartet_rat[$sprache]}" "$tmp/fehler" || { falsch "$name: the hint not in $sprache"; cat "$tmp/fehler"; }
    mit "$lang" "$language" "$lcall" "$programm" --format "{x}" 2>"$tmp/fehler"
    grep -qF "${erwartet_format[$sprache]}" "$tmp/fehler" || { falsch "$name: --format's error not in $sprache"; cat "$tmp/fehler"; }
    # The window system's reason inside the clock's line: no display at all.
    mit "$lang" "$language" "$lcall" env -u DISPLAY -u WAYLAND_DISPLAY "$programm" --at "1996-07-01 12:00" \
        >/dev/null 2>"$tmp/fehler"
    grep -qF "${erwartet_fenster[$sprache]}" "$tmp/fehler" || { falsch "$name: the window's reason not in $sprache"; cat "$tmp/fehler"; }
    mit "$lang" "$language" "$lcall" "$programm" --tz Mond/Basis 2>"$tmp/fehler"
    grep -qF "${erwartet_tz[$sprache]}" "$tmp/fehler" || { falsch "$name: --tz's reason not in $sprache"; cat "$tmp/fehler"; }
    mit "$lang" "$language" "$lcall" "$programm" --cost 600 --zone city --at "1996-07-01 19:00" >"$tmp/kosten"
    grep -qxF "${erwartet_summe[$sprache]}" "$tmp/kosten" || { falsch "$name: --cost not in $sprache"; cat "$tmp/kosten"; }
    mit "$lang" "$language" "$lcall" "$programm" --print --at "1996-07-01 19:00" | head -n 1 >"$tmp/ansicht"
    grep -qxF "${erwartet_zeitzone[$sprache]}" "$tmp/ansicht" || { falsch "$name: --print not in $sprache"; cat "$tmp/ansicht"; }
    # The words outside the face: each expected line whole, and no weekday of the other language anywhere.
    IFS='|' read -r -a zeilen <<<"${erwartet_kosten[$sprache]}"
    for zeile in "${zeilen[@]}"; do
        grep -qxF "$zeile" "$tmp/kosten" || { falsch "$name: --cost has no line '$zeile'"; cat "$tmp/kosten"; }
    done
    mit "$lang" "$language" "$lcall" "$programm" --cheapest 1h --zone fern --at "1996-07-01 17:00" >"$tmp/guenstigst"
    grep -qxF "${erwartet_guenstigst[$sprache]}" "$tmp/guenstigst" ||
        { falsch "$name: --cheapest not in $sprache"; cat "$tmp/guenstigst"; }
    printf 'beginn,dauer,zone\n1996-07-01 19:00,10:00,city\nx\n' |
        mit "$lang" "$language" "$lcall" "$programm" --bill - >"$tmp/rechnung" 2>"$tmp/rechnung.fehler"
    head -n 1 "$tmp/rechnung" | grep -qxF "${erwartet_rechnung[$sprache]}" ||
        { falsch "$name: --bill not in $sprache"; cat "$tmp/rechnung"; }
    grep -qxF "${erwartet_feld[$sprache]}" "$tmp/rechnung.fehler" ||
        { falsch "$name: --bill's error not in $sprache"; cat "$tmp/rechnung.fehler"; }
    mit "$lang" "$language" "$lcall" "$programm" --print --at "1996-12-27 10:30" | tail -n 1 >"$tmp/wechsel"
    grep -qxF "${erwartet_wechsel[$sprache]}" "$tmp/wechsel" || { falsch "$name: --print's next change not in $sprache"; cat "$tmp/wechsel"; }
    if grep -E "${fremde_wotage[$sprache]}" "$tmp/kosten" "$tmp/guenstigst" "$tmp/rechnung" "$tmp/wechsel"; then
        falsch "$name: a weekday of the other language in a text mode"
    fi
    # Machine output and the face never change with the language.
    mit "$lang" "$language" "$lcall" "$programm" --json --at "1996-12-27 10:30" >"$tmp/json.$fall"
    mit "$lang" "$language" "$lcall" "$programm" --cost 600 --zone city --at "1996-07-01 19:00" --json >"$tmp/kosten.$fall"
    mit "$lang" "$language" "$lcall" "$programm" --screenshot "$tmp/bild.$fall.png" --at "1996-12-27 10:30" --layout 768 ||
        falsch "$name: no screenshot"
    mit "$lang" "$language" "$lcall" "$programm" --screenshot "$tmp/zaehler.png" --meter --zone fern \
        --at "1996-07-01 17:59:30" --elapsed 2:35 || falsch "$name: no screenshot of the meter"
    gleiches_bild "$tmp/zaehler.png" "${bilder_in[$sprache]}/zaehler_laufend.png" || falsch "$name: the meter not in $sprache"
    mit "$lang" "$language" "$lcall" "$programm" --screenshot "$tmp/woche.png" --week --zone city --at "1996-12-27 10:30" ||
        falsch "$name: no screenshot of the week"
    gleiches_bild "$tmp/woche.png" "${bilder_in[$sprache]}/woche_zwischen.png" || falsch "$name: the week not in $sprache"
    # The viewer: its book, its error lines and the words of its window (the page of a missing book).
    mit "$lang" "$language" "$lcall" "$betrachter" --print Zonaklok.INF | head -n 1 >"$tmp/buch"
    grep -qxF "${erwartet_buch[$sprache]}" "$tmp/buch" || { falsch "$name: the viewer's book not in $sprache"; cat "$tmp/buch"; }
    mit "$lang" "$language" "$lcall" "$betrachter" 2>"$tmp/fehler"
    grep -qxF "${erwartet_betrachter[$sprache]}" "$tmp/fehler" || { falsch "$name: the viewer's error not in $sprache"; cat "$tmp/fehler"; }
    mit "$lang" "$language" "$lcall" "$betrachter" --print "$tmp/kaputt.INF" 2>"$tmp/kaputt.fehler"
    grep -qF "${erwartet_kaputt[$sprache]}" "$tmp/kaputt.fehler" ||
        { falsch "$name: the viewer's reason not in $sprache"; cat "$tmp/kaputt.fehler"; }
    # Every message and help of this case in the language's one kind of quotation marks.
    for datei in "$tmp/hilfe" "$tmp/fehler" "$tmp/rechnung.fehler" "$tmp/kaputt.fehler"; do
        if grep -HE "${fremde_zeichen[$sprache]}" "$datei"; then falsch "$name: another language's quotation marks"; fi
    done
    mit "$lang" "$language" "$lcall" "$betrachter" --screenshot "$tmp/seite.$fall.png" Fehlt.INF 2>/dev/null
    [ -s "$tmp/seite.$fall.png" ] || falsch "$name: no page for a missing book"
    [ -n "${seite_in[$sprache]:-}" ] || seite_in[$sprache]="$tmp/seite.$fall.png"
    gleiches_bild "$tmp/seite.$fall.png" "${seite_in[$sprache]}" || falsch "$name: the viewer's page differs from '${seite_in[$sprache]}'"
done
gleiches_bild "${seite_in[de]}" "${seite_in[en]}" && falsch "the viewer's page is the same in German and English"
erster="${faelle[0]}"
for fall in "${faelle[@]}"; do
    cmp -s "$tmp/json.$erster" "$tmp/json.$fall" || falsch "--json differs between '$erster' and '$fall'"
    cmp -s "$tmp/kosten.$erster" "$tmp/kosten.$fall" || falsch "--cost --json differs between '$erster' and '$fall'"
    cmp -s "$tmp/bild.$erster.png" "$tmp/bild.$fall.png" || falsch "the window's face differs between '$erster' and '$fall'"
done

[ $fehler -eq 0 ] && echo "help and errors in the user's language; JSON and the face the same in all"
exit $fehler
