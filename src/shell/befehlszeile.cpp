// The command line of zonaklok: getopt_long_only for the options, careful checks for the values.
#include "shell/befehlszeile.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "shell/ortszeit.h"

namespace {

// Reads exactly anzahl digits and moves p past them. The terminator is not a digit, so a text that
// ends early fails there instead of being read past its end; p then stands on the character that
// did not fit. With anzahl 2, "07" gives 7 and "7:" fails at the colon. The callers ask for at
// most 4 digits, far from the limits of int.
bool ZiffernLesen(const char*& p, int anzahl, int& wert) {
    wert = 0;
    for (int i = 0; i < anzahl; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        wert = wert * 10 + (*p - '0');
    }
    return true;
}

bool ZeichenLesen(const char*& p, const char* erlaubt) {
    // strchr also finds the terminator of erlaubt, so the end of the text must be ruled out first;
    // otherwise p could step past it.
    if (*p == '\0' || std::strchr(erlaubt, *p) == nullptr) return false;
    ++p;
    return true;
}

struct Lokalzeit {
    int jahr, monat, tag, stunde, minute, sekunde;
    bool mitVersatz; // an explicit UTC offset followed the time
    // Seconds east of UTC, negative to the west: 7200 for +02:00, -14400 for -04:00. Stays 0
    // without an offset or with Z.
    int versatzSekunden;
};

// "+02:00", "-04:00", "+05:30", "+00:53:28" or "Z" at the end of a time.
bool VersatzLesen(const char*& p, Lokalzeit& z) {
    z.mitVersatz = *p != '\0';
    if (!z.mitVersatz) return true;
    if (*p == 'Z' && p[1] == '\0') return ++p, true;
    // The sign is looked at before ZeichenLesen moves past it. A character that is neither + nor -
    // counts as plus here, but the next check turns it down.
    const int vorzeichen = *p == '-' ? -1 : 1;
    int h = 0, m = 0, s = 0;
    if (!(ZeichenLesen(p, "+-") && ZiffernLesen(p, 2, h) && ZeichenLesen(p, ":") && ZiffernLesen(p, 2, m)))
        return false;
    if (*p == ':' && !(ZeichenLesen(p, ":") && ZiffernLesen(p, 2, s))) return false;
    // +05:30 gives 5 * 3600 + 30 * 60 = 19800, and the sign covers the minutes and seconds as well
    // as the hours. Two digits a field keep the sum small enough for int, so the limits can be
    // tested after it.
    z.versatzSekunden = vorzeichen * (h * 3600 + m * 60 + s);
    return h <= 24 && m <= 59 && s <= 59;
}

// Checks the shape alone and leaves the ranges to ZeitLesen: 1996-13-40 25:00 passes here, and the
// user then hears which day does not exist rather than that the form is wrong. The && chain
// carries p from one part to the next, so the order of the calls is the order of the text.
bool FormLesen(const char* text, Lokalzeit& z) {
    const char* p = text;
    z.sekunde = 0;
    z.versatzSekunden = 0;
    if (!(ZiffernLesen(p, 4, z.jahr) && ZeichenLesen(p, "-") && ZiffernLesen(p, 2, z.monat) &&
          ZeichenLesen(p, "-") && ZiffernLesen(p, 2, z.tag) && ZeichenLesen(p, " T") &&
          ZiffernLesen(p, 2, z.stunde) && ZeichenLesen(p, ":") && ZiffernLesen(p, 2, z.minute)))
        return false;
    if (*p == ':' && !(ZeichenLesen(p, ":") && ZiffernLesen(p, 2, z.sekunde))) return false;
    return VersatzLesen(p, z) && *p == '\0';
}

std::string ZeitzonenName() {
    // When BefehlszeileLesen reads --at, TZ already holds the zone of --tz, so the message names
    // the zone that was used. An empty TZ has no name to show and gets the general wording.
    const char* tz = std::getenv("TZ");
    return tz && *tz ? Einsetzen(Uebersetzt("time zone %s"), Gekuerzt(tz).c_str())
                     : Uebersetzt("the local time zone");
}

// The moment of a time with an explicit offset, as ISO 8601 reads it; its local year in TZ must
// lie in the calendar.
bool MitVersatz(const Lokalzeit& z, const char* text, Augenblick& zeit, std::tm& lokal, std::string& fehler) {
    using namespace std::chrono;
    const sys_seconds t = sys_days{year{z.jahr} / z.monat / z.tag} + hours{z.stunde} + minutes{z.minute} +
                          seconds{z.sekunde} - seconds{z.versatzSekunden};
    const Augenblick moment = static_cast<Augenblick>(t.time_since_epoch().count());
    if (!Ortszeit(moment, lokal) || lokal.tm_year + 1900 < 1583 || lokal.tm_year + 1900 > 9999) {
        fehler = Einsetzen(Uebersetzt("%s lies outside the years 1583 to 9999 in %s"), Zitiert(text).c_str(),
                           ZeitzonenName().c_str());
        return false;
    }
    zeit = moment;
    return true;
}

// A number as it is written: decimal digits only, no sign, no blanks, no leading zero.
bool GanzzahlLesen(const char* text, int& wert) {
    if (*text == '\0' || (*text == '0' && text[1] != '\0')) return false;
    long n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + (*p - '0');
        // Stopping at a million inside the loop keeps n from overflowing however many digits
        // follow. wert is written only after the whole text has passed.
        if (n > 1000000) return false;
    }
    wert = static_cast<int>(n);
    return true;
}

// "--print=x" without its value.
std::string OptionsName(const char* wort) {
    const char* gleich = std::strchr(wort, '=');
    return gleich ? std::string(wort, gleich) : std::string(wort);
}

// Digits from p on, saturating far above any duration. Leading zeros are allowed, as timers
// write durations ("01:05:30", "090s").
constexpr std::int64_t dauerSattwert = 1000000000000;
// Reads one or more digits. Each step is cut to the cap, so at most ten times the cap plus 9 is
// ever formed, and the cap times 3600 still fits 64 bits in the forms built on this. A number of
// thirty nines thus comes out as 1000000000000, and DauerLesen reports it as longer than 7 days.
bool DauerZahlLesen(const char*& p, std::int64_t& wert) {
    const char* anfang = p;
    wert = 0;
    for (; *p >= '0' && *p <= '9'; ++p) wert = std::min(wert * 10 + (*p - '0'), dauerSattwert);
    return p > anfang;
}

// "1:05:30" after its first number: one or two fields of two digits below 60.
bool DauerUhrformLesen(const char* p, std::int64_t erstes, std::int64_t& sekunden) {
    std::int64_t felder[3] = {erstes, 0, 0};
    int anzahl = 1;
    // Each round takes a colon and two digits, so p moves by 3. The tests run left to right: p[2]
    // is looked at only when p[1] is a digit, which keeps a text such as "1:" from being read past
    // its end.
    for (; *p == ':' && anzahl < 3; p += 3) {
        if (p[1] < '0' || p[1] > '5' || p[2] < '0' || p[2] > '9') return false;
        felder[anzahl++] = (p[1] - '0') * 10 + (p[2] - '0');
    }
    if (*p != '\0') return false;
    // Two fields are minutes and seconds, three are hours, minutes and seconds: 15:00 is 900,
    // 1:05:30 is 3600 + 300 + 30 = 3930. The first number has no upper limit here, so 90:00 is
    // 5400; DauerLesen checks the total.
    sekunden = anzahl == 2 ? felder[0] * 60 + felder[1] : felder[0] * 3600 + felder[1] * 60 + felder[2];
    return true;
}

// "1h30m" after its first number: units h, m, s in this order, each at most once.
bool DauerEinheitenLesen(const char* p, std::int64_t zahl, std::int64_t& sekunden) {
    static constexpr char einheiten[] = {'h', 'm', 's'};
    static constexpr std::int64_t faktoren[] = {3600, 60, 1};
    sekunden = 0;
    // naechste is the first unit still allowed. For 1h30m, h adds 3600 and sets it to 1, then m
    // adds 30 * 60, and the text ends at 5400. For 30m1h, m sets it to 2, so the search for h
    // begins at s and finds nothing.
    for (int naechste = 0;;) {
        int i = naechste;
        while (i < 3 && einheiten[i] != *p) ++i;
        // The end of the text matches no unit either, so 1h30 with its bare last number is
        // refused.
        if (i == 3) return false;
        sekunden += zahl * faktoren[i];
        naechste = i + 1;
        if (*++p == '\0') return true;
        if (!DauerZahlLesen(p, zahl)) return false;
    }
}

// What the command line gave, each option's value as read, before any rule of combination.
struct Angaben {
    Optionen o;                         // modus: the first of --print, --json and --screenshot given
    const char* zweiterModus = nullptr; // the first of them that names another mode
    bool zaehlerUndWoche = false;       // both --meter and --week
    // The rules ask whether an option was given, which its value in o cannot always tell: --zone
    // city names the very zone the windows use by default.
    bool zoneGegeben = false, spanneGegeben = false, hilfe = false, version = false, waybar = false;
    const char* zeitText = nullptr;    // read after the options, in the zone of --tz
    const char* vorlageText = nullptr; // --format's template, read once the job is known
};

// The first of --print, --json and --screenshot given is the mode; the first given after it that
// names another is kept for the rule that allows only one.
bool ModusMerken(Angaben& a, Modus m, const char* name) {
    if (a.o.modus == Modus::Fenster)
        a.o.modus = m;
    else if (a.o.modus != m && !a.zweiterModus)
        a.zweiterModus = name;
    return true;
}

// The run's output form: --format makes it one line from the template (in place of --print's
// view), --waybar waybar's objects, with --format's template as their text.
Modus Ausgabeform(const Angaben& a) {
    // --waybar is asked first because it may come together with a template. Once Entscheiden has
    // stored the result in modus, a further call gives the same answer, so kTerminalRegel can
    // still use it.
    if (a.waybar) return Modus::Waybar;
    return a.vorlageText ? Modus::Zeile : a.o.modus;
}

bool Neben(const Angaben& a) { return a.o.fenster != Fensterart::Uhr; }
const char* NebenName(const Angaben& a) { return a.o.fenster == Fensterart::Zaehler ? "--meter" : "--week"; }
bool GeometrieGegeben(const Angaben& a) { return a.o.geometrie.groesseGegeben || a.o.geometrie.ortGegeben; }

// A msgid kept in a table and translated where it is used.
constexpr const char* Uebersetzbar(const char* text) { return text; }

// A combination the command line may not make, and what the user is told: meldung is a msgid
// whose %s the names fill.
struct Regel {
    bool (*verboten)(const Angaben&);
    const char* meldung;
    // As many of these are set as meldung has %s: none, the first, or both. Meldung looks at
    // zweiter only when erster is set.
    const char* (*erster)(const Angaben&) = nullptr;
    const char* (*zweiter)(const Angaben&) = nullptr;
};

// Every rule of combination, in the order they are checked: the first broken one is reported.
constexpr Regel kRegeln[] = {
    {[](const Angaben& a) { return a.zweiterModus != nullptr; },
     Uebersetzbar("choose only one of --print, --json and --screenshot (%s)"),
     [](const Angaben& a) { return a.zweiterModus; }},
    {[](const Angaben& a) { return a.zaehlerUndWoche; },
     Uebersetzbar("choose only one of --meter and --week")},
    {[](const Angaben& a) { return a.o.kosten && !a.zoneGegeben; },
     Uebersetzbar("--cost needs --zone: city, region50, region200 or fern")},
    {[](const Angaben& a) {
         // --bill passes here although it takes no --zone either: a later rule refuses that pair
         // with a message that says where the zone comes from instead.
         return a.zoneGegeben && !a.o.kosten && !a.o.guenstigst && !a.o.rechnung && !Neben(a);
     },
     Uebersetzbar("--zone goes with --cost DURATION, --cheapest DURATION, --meter or --week")},
    {[](const Angaben& a) {
         // Asks for the mode as given, not for Ausgabeform, which would already answer Waybar or
         // Zeile and hide the --json or --screenshot beside it. --format with --print is let
         // through: Ausgabeform turns it into one line.
         return (a.vorlageText || a.waybar) &&
                (a.o.modus == Modus::Json || a.o.modus == Modus::Bildschirmfoto);
     },
     Uebersetzbar("%s does not go with %s"),
     [](const Angaben& a) { return a.waybar ? "--waybar" : "--format"; },
     [](const Angaben& a) { return a.o.modus == Modus::Json ? "--json" : "--screenshot"; }},
    {[](const Angaben& a) { return a.waybar && a.o.modus == Modus::Text; },
     Uebersetzbar("%s does not go with %s"), [](const Angaben&) { return "--waybar"; },
     [](const Angaben&) { return "--print"; }},
    // --cheapest and --bill stand alone beside --cost; --within, --csv and --zone go with them.
    {[](const Angaben& a) { return a.o.kosten + a.o.guenstigst + a.o.rechnung > 1; },
     Uebersetzbar("choose only one of --cost, --cheapest and --bill")},
    {[](const Angaben& a) { return a.spanneGegeben && !a.o.guenstigst; },
     Uebersetzbar("--within goes with --cheapest")},
    {[](const Angaben& a) { return a.o.csv && !a.o.rechnung; }, Uebersetzbar("--csv goes with --bill")},
    {[](const Angaben& a) {
         // Here the final form is needed, since --format shows up only there, as Modus::Zeile.
         // Modus::Fenster, Text and Json pass; without a mode option the form is still Fenster,
         // although these jobs open no window.
         const Modus m = Ausgabeform(a);
         return (a.o.guenstigst || a.o.rechnung) && (Neben(a) || a.o.folgen || m == Modus::Bildschirmfoto ||
                                                     m == Modus::Zeile || m == Modus::Waybar);
     },
     Uebersetzbar("%s does not go with --meter, --week, --follow, --screenshot, --format or --waybar"),
     [](const Angaben& a) { return a.o.guenstigst ? "--cheapest" : "--bill"; }},
    {[](const Angaben& a) { return a.o.guenstigst && !a.zoneGegeben; },
     Uebersetzbar("--cheapest needs --zone: city, region50, region200 or fern")},
    {[](const Angaben& a) { return a.o.rechnung && (a.zoneGegeben || a.o.zeitGegeben); },
     Uebersetzbar("--bill takes each call's start and zone from its file, not from --at or --zone")},
    {[](const Angaben& a) { return a.o.csv && Ausgabeform(a) != Modus::Fenster; },
     Uebersetzbar("choose only one of --print, --json and --csv")},
    // --meter and --week open their window, or render it with --screenshot; the week also prints
    // as JSON; --elapsed sets a meter running.
    {[](const Angaben& a) { return a.o.vergangen >= 0 && a.o.fenster != Fensterart::Zaehler; },
     Uebersetzbar("--elapsed goes with --meter")},
    {[](const Angaben& a) { return Neben(a) && a.o.kosten; },
     Uebersetzbar("choose only one of --cost and %s"), NebenName},
    {[](const Angaben& a) { return Neben(a) && a.o.folgen; }, Uebersetzbar("--follow does not go with %s"),
     NebenName},
    {[](const Angaben& a) {
         const Modus m = Ausgabeform(a);
         return a.o.fenster == Fensterart::Zaehler && m != Modus::Fenster && m != Modus::Bildschirmfoto;
     },
     Uebersetzbar("%s goes alone or with --screenshot"), NebenName},
    {[](const Angaben& a) {
         const Modus m = Ausgabeform(a);
         return a.o.fenster == Fensterart::Woche && m != Modus::Fenster && m != Modus::Bildschirmfoto &&
                m != Modus::Json;
     },
     Uebersetzbar("%s goes alone, with --screenshot or with --json"), NebenName},
    {[](const Angaben& a) { return Neben(a) && a.o.layout != 0; },
     Uebersetzbar("--layout goes with the clock, not with %s"), NebenName},
    {[](const Angaben& a) { return a.o.kosten && a.waybar; }, Uebersetzbar("%s does not go with %s"),
     [](const Angaben&) { return "--waybar"; }, [](const Angaben&) { return "--cost"; }},
    // --geometry places the clock's window: a size there chooses the scale, so not both.
    {[](const Angaben& a) {
         // --cost needs its own test: without a mode option its form is still Modus::Fenster,
         // although its job is not the window.
         return GeometrieGegeben(a) && (Ausgabeform(a) != Modus::Fenster || Neben(a) || a.o.kosten);
     },
     Uebersetzbar("--geometry goes with the clock's window")},
    {[](const Angaben& a) { return a.o.geometrie.groesseGegeben && a.o.skala != 0; },
     Uebersetzbar("--geometry's size sets the scale: give it or --scale, not both")},
    {[](const Angaben& a) { return a.o.kosten && a.o.folgen; }, Uebersetzbar("--follow does not go with %s"),
     [](const Angaben&) { return "--cost"; }},
    {[](const Angaben& a) { return a.o.kosten && Ausgabeform(a) == Modus::Bildschirmfoto; },
     Uebersetzbar("choose only one of --cost and %s"), [](const Angaben&) { return "--screenshot"; }},
    {[](const Angaben& a) {
         const Modus m = Ausgabeform(a);
         // Modus::Fenster is missing from the list, so --follow without any output option is
         // refused as well. Whether --print has a terminal to redraw is tested later by
         // kTerminalRegel.
         return a.o.folgen && m != Modus::Json && m != Modus::Text && m != Modus::Zeile && m != Modus::Waybar;
     },
     Uebersetzbar("--follow goes with --json (or with --print on a terminal)")},
};

std::string Meldung(const Regel& r, const Angaben& a) {
    const char* m = Uebersetzt(r.meldung);
    if (!r.erster) return m;
    return r.zweiter ? Einsetzen(m, r.erster(a), r.zweiter(a)) : Einsetzen(m, r.erster(a));
}

// Redrawing in place needs a terminal; a pipe or a file is better served a line a second.
constexpr Regel kTerminalRegel = {
    [](const Angaben& a) { return a.o.folgen && Ausgabeform(a) == Modus::Text && !a.hilfe && !a.version; },
    Uebersetzbar("--print --follow redraws a terminal; for a pipe or a file use --json --follow")};

// The job of a run whose options break no rule.
Auftrag AuftragVon(const Optionen& o) {
    // The order decides. Help and version win over whatever else was given. The side windows,
    // --cost, --cheapest and --bill come before the mode, so --week --json is Nebenfenster and
    // --cost 900 --json is Kosten, with modus left to tell the form of the output.
    if (o.modus == Modus::Hilfe) return Auftrag::Hilfe;
    if (o.modus == Modus::Version) return Auftrag::Version;
    if (o.fenster != Fensterart::Uhr) return Auftrag::Nebenfenster;
    if (o.kosten) return Auftrag::Kosten;
    if (o.guenstigst) return Auftrag::Guenstigst;
    if (o.rechnung) return Auftrag::Rechnung;
    switch (o.modus) {
    case Modus::Text: return Auftrag::Text;
    case Modus::Json: return Auftrag::Json;
    case Modus::Zeile:
    case Modus::Waybar: return Auftrag::Zeilen;
    case Modus::Bildschirmfoto: return Auftrag::Bildschirmfoto;
    default: return Auftrag::Fenster;
    }
}

// Decides the run from what was read: the first rule broken is the error; else the options with
// their output form, the template read, and the job.
bool Entscheiden(Angaben& a, bool terminal, Optionen& o, std::string& fehler) {
    for (const Regel& r : kRegeln)
        if (r.verboten(a)) {
            fehler = Meldung(r, a);
            return false;
        }
    if (a.vorlageText || a.waybar) {
        const Vorlagenart art = a.o.kosten && !a.waybar ? Vorlagenart::Anruf : Vorlagenart::Moment;
        if (!VorlageLesen(a.vorlageText ? a.vorlageText : kWaybarVorlage, art, a.o.vorlage, fehler)) {
            fehler.insert(0, "--format: ");
            return false;
        }
        a.o.vorlage.waybarStandard = a.waybar && !a.vorlageText;
    }
    a.o.modus = Ausgabeform(a);
    if (!terminal && kTerminalRegel.verboten(a)) {
        fehler = Meldung(kTerminalRegel, a);
        return false;
    }
    if (a.hilfe)
        a.o.modus = Modus::Hilfe;
    else if (a.version)
        a.o.modus = Modus::Version;
    a.o.auftrag = AuftragVon(a.o);
    o = a.o;
    return true;
}

// What the command line gives that the environment carries, set in one place once every option is
// read: --display names the X display for this run and the windows it starts (the help viewer),
// --tz the zone it runs in and --at is read in.
void UmgebungSetzen(const Optionen& o) {
    if (!o.anzeige.empty()) {
        setenv("DISPLAY", o.anzeige.c_str(), 1);
        setenv("ZONAKLOK_HOST", "x11", 0); // an X display: X11, unless the user chose otherwise
    }
    if (!o.zeitzone.empty()) setenv("TZ", o.zeitzone.c_str(), 1);
    tzset();
}

// ---- The options, a row each with its reader ---------------------------------------------------

// A reader puts what its option gives into the Angaben; on a fault it returns false with the
// reason in fehler. wert is the option's value, nullptr for one that takes none.
using Leser = bool (*)(Angaben& a, const char* wert, std::string& fehler);

struct Option {
    const char* name; // long, with one dash or two
    bool mitWert;
    Leser lesen;
    char kurz = 0; // its one-letter form, if any
};

// A flag the option sets; it cannot fail.
bool Gesetzt(bool& schalter) { return schalter = true; }

// A duration option's value; a fault names the option first ("--cost: ...").
bool DauerOption(const char* option, const char* text, std::int64_t& sekunden, std::string& fehler) {
    if (DauerLesen(text, sekunden, fehler)) return true;
    fehler.insert(0, std::string(option) + ": ");
    return false;
}

// A file name that must not be empty; the fault is the msgid leer.
bool NichtLeer(const char* wert, const char* leer, std::string& fehler) {
    if (*wert != '\0') return true;
    fehler = Uebersetzt(leer);
    return false;
}

bool ZoneOption(Angaben& a, const char* wert, std::string& fehler) {
    if (!ZoneLesen(wert, a.o.zone)) {
        fehler = Einsetzen(Uebersetzt("--zone: %s is not a zone: choose city, region50, region200 or fern"),
                           Zitiert(wert).c_str());
        return false;
    }
    a.zoneGegeben = true;
    return true;
}

bool TzOption(Angaben& a, const char* wert, std::string& fehler) {
    if (std::string grund; !ZeitzoneBekannt(wert, &grund)) {
        fehler = "--tz: " + Zitiert(wert) + " " + grund;
        return false;
    }
    a.o.zeitzone = wert;
    return true;
}

// --meter or --week: the window in place of the clock; both given is kept for their rule.
bool Nebenfenster(Angaben& a, Fensterart art) {
    if (a.o.fenster != Fensterart::Uhr && a.o.fenster != art)
        a.zaehlerUndWoche = true;
    else
        a.o.fenster = art;
    return true;
}

bool LayoutOption(Angaben& a, const char* wert, std::string& fehler) {
    int& l = a.o.layout;
    if (GanzzahlLesen(wert, l) && (l == 480 || l == 600 || l == 768 || l == 1024)) return true;
    fehler = Einsetzen(Uebersetzt("--layout: %s is not one of 480, 600, 768, 1024"), Zitiert(wert).c_str());
    return false;
}

bool ScaleOption(Angaben& a, const char* wert, std::string& fehler) {
    if (GanzzahlLesen(wert, a.o.skala) && a.o.skala >= 1 && a.o.skala <= 4) return true;
    fehler = Einsetzen(Uebersetzt("--scale: %s is not a whole number from 1 to 4"), Zitiert(wert).c_str());
    return false;
}

bool ScreenshotOption(Angaben& a, const char* wert, std::string& fehler) {
    if (!NichtLeer(wert, Uebersetzbar("--screenshot: the file name is empty"), fehler)) return false;
    a.o.fotoDatei = wert;
    return ModusMerken(a, Modus::Bildschirmfoto, "--screenshot");
}

bool BillOption(Angaben& a, const char* wert, std::string& fehler) {
    if (!NichtLeer(wert, Uebersetzbar("--bill: the file name is empty (- reads standard input)"), fehler))
        return false;
    a.o.rechnung = true;
    a.o.rechnungDatei = wert;
    return true;
}

bool GeometryOption(Angaben& a, const char* wert, std::string& fehler) {
    if (GeometrieLesen(wert, a.o.geometrie, fehler)) return true;
    fehler.insert(0, "--geometry: ");
    return false;
}

bool DisplayOption(Angaben& a, const char* wert, std::string& fehler) {
    if (!NichtLeer(wert, Uebersetzbar("--display: the display name is empty"), fehler)) return false;
    a.o.anzeige = wert;
    return true;
}

// Every option, in the order --help lists them. Long options also take one dash (-display :1,
// -geometry +0+0), as X clients take them.
constexpr Option kOptionen[] = {
    {"print", false,
     [](Angaben& a, const char*, std::string&) { return ModusMerken(a, Modus::Text, "--print"); }},
    {"json", false,
     [](Angaben& a, const char*, std::string&) { return ModusMerken(a, Modus::Json, "--json"); }},
    {"follow", false, [](Angaben& a, const char*, std::string&) { return Gesetzt(a.o.folgen); }},
    {"format", true,
     [](Angaben& a, const char* w, std::string&) {
         a.vorlageText = w;
         return true;
     }},
    {"waybar", false, [](Angaben& a, const char*, std::string&) { return Gesetzt(a.waybar); }},
    {"cost", true,
     [](Angaben& a, const char* w, std::string& f) {
         return Gesetzt(a.o.kosten) && DauerOption("--cost", w, a.o.dauer, f);
     }},
    {"cheapest", true,
     [](Angaben& a, const char* w, std::string& f) {
         return Gesetzt(a.o.guenstigst) && DauerOption("--cheapest", w, a.o.dauer, f);
     }},
    {"within", true,
     [](Angaben& a, const char* w, std::string& f) {
         return Gesetzt(a.spanneGegeben) && DauerOption("--within", w, a.o.spanne, f);
     }},
    {"bill", true, BillOption},
    {"csv", false, [](Angaben& a, const char*, std::string&) { return Gesetzt(a.o.csv); }},
    {"zone", true, ZoneOption},
    {"meter", false,
     [](Angaben& a, const char*, std::string&) { return Nebenfenster(a, Fensterart::Zaehler); }},
    {"elapsed", true,
     [](Angaben& a, const char* w, std::string& f) { return DauerOption("--elapsed", w, a.o.vergangen, f); }},
    {"week", false, [](Angaben& a, const char*, std::string&) { return Nebenfenster(a, Fensterart::Woche); }},
    {"screenshot", true, ScreenshotOption},
    // Read once every option is, in the zone of --tz wherever that stands.
    {"at", true,
     [](Angaben& a, const char* w, std::string&) {
         a.zeitText = w;
         return true;
     }},
    {"tz", true, TzOption},
    {"layout", true, LayoutOption},
    {"scale", true, ScaleOption},
    {"geometry", true, GeometryOption},
    {"display", true, DisplayOption},
    {"help", false, [](Angaben& a, const char*, std::string&) { return Gesetzt(a.hilfe); }, 'h'},
    {"version", false, [](Angaben& a, const char*, std::string&) { return Gesetzt(a.version); }},
};
constexpr int kOptionenAnzahl = static_cast<int>(std::size(kOptionen));
constexpr int kErsterCode = 1000; // getopt's code of the first row; the others follow

// The table as getopt_long_only takes it, and its short options ("+:" first: stop at the first
// operand, and a missing value comes back as ':').
struct Getopt {
    std::array<option, kOptionenAnzahl + 1> lang{};
    std::string kurz = "+:";
};

Getopt GetoptTabelle() {
    Getopt g;
    for (int i = 0; i < kOptionenAnzahl; ++i) {
        const Option& o = kOptionen[i];
        g.lang[static_cast<std::size_t>(i)] = {o.name, o.mitWert ? required_argument : no_argument, nullptr,
                                               kErsterCode + i};
        if (o.kurz) g.kurz += o.kurz;
    }
    return g;
}

// The row of getopt's code c, nullptr for none.
const Option* OptionVon(int c) {
    if (c >= kErsterCode && c < kErsterCode + kOptionenAnzahl) return &kOptionen[c - kErsterCode];
    for (const Option& o : kOptionen)
        if (o.kurz && o.kurz == c) return &o;
    return nullptr;
}

// The fault of an option getopt refused: a value missing, one given to an option that takes none
// (--print=x comes back with its code in optopt), an unknown option.
std::string OptionsFehler(int c, char** argv) {
    if (c == ':') return Einsetzen(Uebersetzt("option %s needs a value"), Gekuerzt(argv[optind - 1]).c_str());
    if (optopt >= kErsterCode)
        return Einsetzen(Uebersetzt("option %s takes no value"),
                         Gekuerzt(OptionsName(argv[optind - 1])).c_str());
    if (optopt != 0) return Einsetzen(Uebersetzt("unknown option -%c"), optopt);
    return Einsetzen(Uebersetzt("unknown option %s"), Gekuerzt(argv[optind - 1]).c_str());
}

} // namespace

bool ZeitLesen(const char* text, Augenblick& zeit, std::string& fehler, std::tm* ortszeit) {
    Lokalzeit z{};
    if (!FormLesen(text, z)) {
        fehler = Einsetzen(Uebersetzt("%s is not a time of the form YYYY-MM-DD HH:MM[:SS][+HH:MM]"),
                           Zitiert(text).c_str());
        return false;
    }
    if (z.jahr < 1583 || z.jahr > 9999) {
        fehler = Einsetzen(Uebersetzt("the year %d is out of range (1583 to 9999)"), z.jahr);
        return false;
    }
    using namespace std::chrono;
    const year_month_day datum{year{z.jahr}, month{static_cast<unsigned>(z.monat)},
                               day{static_cast<unsigned>(z.tag)}};
    if (!datum.ok()) {
        fehler = Einsetzen(Uebersetzt("%s: there is no day %02d.%02d.%d"), Zitiert(text).c_str(), z.tag,
                           z.monat, z.jahr);
        return false;
    }
    if (z.stunde > 23 || z.minute > 59 || z.sekunde > 59) {
        fehler = Einsetzen(Uebersetzt("%s: there is no time of day %02d:%02d:%02d"), Zitiert(text).c_str(),
                           z.stunde, z.minute, z.sekunde);
        return false;
    }
    std::tm tm{};
    if (z.mitVersatz) {
        if (!MitVersatz(z, text, zeit, tm, fehler)) return false;
        if (ortszeit) *ortszeit = tm;
        return true;
    }
    // A repeated hour (the clocks go back) is read as date -d reads it, whatever was read before.
    tm.tm_year = z.jahr - 1900;
    tm.tm_mon = z.monat - 1;
    tm.tm_mday = z.tag;
    tm.tm_hour = z.stunde;
    tm.tm_min = z.minute;
    tm.tm_sec = z.sekunde;
    const Augenblick t = AugenblickVon(tm);
    // A time that a daylight-saving change skips comes back as another wall time.
    if (tm.tm_year != z.jahr - 1900 || tm.tm_mon != z.monat - 1 || tm.tm_mday != z.tag ||
        tm.tm_hour != z.stunde || tm.tm_min != z.minute || tm.tm_sec != z.sekunde) {
        fehler =
            Einsetzen(Uebersetzt("%s does not exist in %s (the clocks skip it at a daylight-saving change)"),
                      Zitiert(text).c_str(), ZeitzonenName().c_str());
        return false;
    }
    zeit = t;
    if (ortszeit) *ortszeit = tm;
    return true;
}

bool DauerLesen(const char* text, std::int64_t& sekunden, std::string& fehler) {
    // Words for the errors only: a bill reads a million durations.
    const auto spanne = [] { return Uebersetzt("a call lasts from 1 second to 7 days"); };
    if (*text == '-') {
        fehler = Einsetzen(Uebersetzt("%s is negative: %s"), Zitiert(text).c_str(), spanne());
        return false;
    }
    const char* p = text;
    std::int64_t zahl = 0;
    bool gelesen = DauerZahlLesen(p, zahl);
    if (gelesen && *p == '\0')
        sekunden = zahl;
    else if (gelesen && *p == ':')
        gelesen = DauerUhrformLesen(p, zahl, sekunden);
    else if (gelesen)
        gelesen = DauerEinheitenLesen(p, zahl, sekunden);
    if (!gelesen) {
        fehler = Einsetzen(
            Uebersetzt("%s is not a duration: give seconds (900), M:SS or H:MM:SS (15:00, 1:05:30), "
                       "or units (90s, 15m, 1h30m)"),
            Zitiert(text).c_str());
        return false;
    }
    if (sekunden == 0) {
        fehler = Einsetzen(Uebersetzt("%s is no time at all: %s"), Zitiert(text).c_str(), spanne());
        return false;
    }
    if (sekunden > kAnrufHoechstdauer) {
        fehler = Einsetzen(Uebersetzt("%s is longer than 7 days (%lld seconds)"), Zitiert(text).c_str(),
                           static_cast<long long>(kAnrufHoechstdauer));
        return false;
    }
    return true;
}

bool BefehlszeileLesen(int argc, char** argv, Optionen& ergebnis, std::string& fehler, bool terminal) {
    static const Getopt getopt = GetoptTabelle();
    opterr = 0; // our own messages, one line each
    optind = 0; // 0, not 1: makes glibc start afresh, also after an earlier parse stopped early
    Angaben a;
    for (int c; (c = getopt_long_only(argc, argv, getopt.kurz.c_str(), getopt.lang.data(), nullptr)) != -1;) {
        const Option* zeile = OptionVon(c);
        if (!zeile) {
            fehler = OptionsFehler(c, argv);
            return false;
        }
        if (!zeile->lesen(a, optarg, fehler)) return false;
    }
    if (optind < argc) {
        fehler = Einsetzen(Uebersetzt("unexpected argument %s"), Zitiert(argv[optind]).c_str());
        return false;
    }
    UmgebungSetzen(a.o);
    if (a.zeitText) {
        if (!ZeitLesen(a.zeitText, a.o.zeit, fehler)) {
            fehler = "--at: " + fehler;
            return false;
        }
        a.o.zeitGegeben = true;
    }
    return Entscheiden(a, terminal, ergebnis, fehler);
}

const char* Hilfetext() {
    return Uebersetzt("Usage: zonaklok [OPTION]...\n"
                      "Shows the German domestic telephone tariffs of July 1996 as a desktop clock:\n"
                      "the weekday, date and time, the kind of day, the tariff period that applies\n"
                      "now, and the price of a call in each of the four distance zones.\n"
                      "\n"
                      "  --print              print what the window shows, as text, and exit\n"
                      "  --json               print it as one JSON object, for scripts and status bars\n"
                      "  --follow             with --json: one JSON object a line, each time the\n"
                      "                       second changes, until stopped; with --print on a\n"
                      "                       terminal: the view redrawn in place every second\n"
                      "  --format TEMPLATE    print one line from TEMPLATE instead of the view (with\n"
                      "                       --follow: one a second; with --cost: for the call);\n"
                      "                       {NAME} is a placeholder, {{ and }} are braces; numbers\n"
                      "                       are written with a decimal comma, {NAME:json} as --json\n"
                      "                       has them\n"
                      "  --waybar             print one object of waybar's JSON protocol (with\n"
                      "                       --follow: one a second): text from --format (default\n"
                      "                       \"{tarifName} {minutenBisWechsel} min\"), the zone lines\n"
                      "                       as tooltip, class tarifN and the kind of day, alt the\n"
                      "                       kind of day\n"
                      "  --cost DURATION      print what a call of DURATION costs (with --json: as\n"
                      "                       JSON); DURATION is seconds (900), M:SS or H:MM:SS\n"
                      "                       (15:00, 1:05:30) or units (90s, 15m, 1h30m, 2h), leading\n"
                      "                       zeros allowed (01:05:30, 090s), 1 second to 7 days; the\n"
                      "                       call begins now or at --at\n"
                      "  --cheapest DURATION  print when a call of DURATION costs least: the earliest\n"
                      "                       start, to the second, from now or --at on within\n"
                      "                       --within, beside the cost of beginning at once (with\n"
                      "                       --json: as JSON)\n"
                      "  --within SPAN        with --cheapest: how far ahead to look, forms as for\n"
                      "                       --cost, 1 second to 7 days (default: 24h)\n"
                      "  --bill FILE          print the bill of the calls in FILE (- for standard\n"
                      "                       input): CSV with the header beginn,dauer,zone, a call a\n"
                      "                       line (beginn as --at takes it, dauer as --cost, zone as\n"
                      "                       --zone); each call's units and DM, then the totals per\n"
                      "                       zone, per tariff period and in all (with --json: as\n"
                      "                       JSON); a bad line is named on standard error with its\n"
                      "                       number and left out\n"
                      "  --csv                with --bill: the calls as CSV, without the totals\n"
                      "  --zone ZONE          the distance zone of --cost, --cheapest, --meter and\n"
                      "                       --week: city, region50, region200 or fern (the windows\n"
                      "                       start with city)\n"
                      "  --meter              open the call meter (Gebührenzähler) instead of the\n"
                      "                       clock; with --elapsed, running: its call began at --at\n"
                      "                       (or that long ago) and has run for --elapsed DURATION\n"
                      "  --elapsed DURATION   with --meter: how long the call has run, as for --cost\n"
                      "  --week               open the week overview (Wochenübersicht) of the week\n"
                      "                       that holds today or --at; with --screenshot, render it;\n"
                      "                       with --json, print its days and their stretches of each\n"
                      "                       tariff period\n"
                      "  --screenshot FILE    render the window once as PNG, without a display\n"
                      "  --at TIME            start the clock at TIME, local time of TZ, and let it\n"
                      "                       run on; TIME is YYYY-MM-DD HH:MM[:SS] (or with T), years\n"
                      "                       1583 to 9999; an hour that occurs twice is read as\n"
                      "                       date -d reads it (Berlin: the later one); an offset\n"
                      "                       after it chooses: '1996-10-27 02:30+02:00'\n"
                      "  --tz ZONE            use the time zone ZONE of the time-zone database for\n"
                      "                       this run (for example Europe/Berlin; default: TZ or the\n"
                      "                       system's zone)\n"
                      "  --layout HEIGHT      use the layout for a screen HEIGHT pixels high: 480,\n"
                      "                       600, 768 or 1024 (default: from the screen)\n"
                      "  --scale N            draw everything N times as large, 1 to 4 (default: the\n"
                      "                       desktop's scale setting, else screen height / 1024, at\n"
                      "                       least 1)\n"
                      "  --geometry [WxH][+X+Y]\n"
                      "                       on X11, put the clock's frame X pixels from the left\n"
                      "                       and Y from the top of the screen (-X, -Y: from the right\n"
                      "                       and the bottom); WxH, the size of the window's inside in\n"
                      "                       pixels, picks the scale that gives it (a size there is\n"
                      "                       not is an error that names those there are)\n"
                      "  --display NAME       open the windows on the X display NAME (such as :1); as\n"
                      "                       in other X programs, one dash will do: -display :1\n"
                      "  -h, --help           show this help and exit\n"
                      "      --version        show the version and exit\n"
                      "\n"
                      "In the window, Enter or \"Fenster schließen\" closes the clock, \"Über Zonaklok\"\n"
                      "or F1 opens its help book, F2 the call meter and F3 the week overview; the\n"
                      "right mouse button opens a menu of all of them.\n"
                      "\n"
                      "Examples:\n"
                      "  zonaklok\n"
                      "  zonaklok --print --at '1996-12-27 10:30'\n"
                      "  zonaklok --print --tz Europe/Berlin\n"
                      "  zonaklok --cost 10:00 --zone city --at '1996-07-01 19:00'\n"
                      "  zonaklok --cost 1h30m --zone fern --json\n"
                      "  zonaklok --cheapest 1h --zone fern --at '1996-07-01 17:00'\n"
                      "  zonaklok --bill calls.csv --json\n"
                      "  zonaklok --json --follow --tz Europe/Berlin\n"
                      "  zonaklok --follow --format '{tarifName} | Fern {fern.sekProTE} s/TE'\n"
                      "  zonaklok --waybar --follow\n"
                      "  zonaklok --screenshot zonaklok.png --layout 768\n"
                      "  zonaklok --meter --zone fern --elapsed 2:35 --screenshot meter.png\n"
                      "  zonaklok --week --json --zone region50 --at '1996-12-27 10:30'\n"
                      "\n"
                      "Placeholders of --format: {tarifName} {tarifzeit} {tarifStunden} {tagart}\n"
                      "{tagArtText} {tagArtSchluessel} {wotag} {wotagKurz} {datum} {uhrzeit}\n"
                      "{naechsteTarifzeit} {naechsterTarifName} {naechsterWechsel} {wechselUhrzeit}\n"
                      "{wechselDatum} {sekundenBisWechsel} {minutenBisWechsel} {zeitzone} {utcOffset},\n"
                      "and for each ZONE (city, region50, region200, fern) {ZONE.name} {ZONE.sekProTE}\n"
                      "{ZONE.dmPro3Min} {ZONE.dmProStunde} {ZONE.zeile}; with --cost: {zone} {beginn}\n"
                      "{ende} {dauer} {einheiten} {dm} {abschnitte}.\n"
                      "\n"
                      "Without a display the program prints the text view instead of the window.\n"
                      "\n"
                      "Exit status: 0 on success (also when --follow is ended by a signal or a closed\n"
                      "pipe), 1 when the screenshot or the output cannot be written or when a line of\n"
                      "--bill is bad or its file cannot be read, 2 on a usage error.\n");
}
