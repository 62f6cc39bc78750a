// The command line of zonaklok: getopt_long_only for the options, careful checks for the values.
#include "shell/befehlszeile.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/meldung.h"
#include "platform/uebersetzung.h"
#include "shell/ortszeit.h"

namespace {

bool ZiffernLesen(const char*& p, int anzahl, int& wert) {
    wert = 0;
    for (int i = 0; i < anzahl; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        wert = wert * 10 + (*p - '0');
    }
    return true;
}

bool ZeichenLesen(const char*& p, const char* erlaubt) {
    if (*p == '\0' || std::strchr(erlaubt, *p) == nullptr) return false;
    ++p;
    return true;
}

struct Lokalzeit {
    int jahr, monat, tag, stunde, minute, sekunde;
    bool mitVersatz; // an explicit UTC offset followed the time
    int versatzSekunden;
};

// "+02:00", "-04:00", "+05:30", "+00:53:28" or "Z" at the end of a time.
bool VersatzLesen(const char*& p, Lokalzeit& z) {
    z.mitVersatz = *p != '\0';
    if (!z.mitVersatz) return true;
    if (*p == 'Z' && p[1] == '\0') return ++p, true;
    const int vorzeichen = *p == '-' ? -1 : 1;
    int h = 0, m = 0, s = 0;
    if (!(ZeichenLesen(p, "+-") && ZiffernLesen(p, 2, h) && ZeichenLesen(p, ":") && ZiffernLesen(p, 2, m)))
        return false;
    if (*p == ':' && !(ZeichenLesen(p, ":") && ZiffernLesen(p, 2, s))) return false;
    z.versatzSekunden = vorzeichen * (h * 3600 + m * 60 + s);
    return h <= 24 && m <= 59 && s <= 59;
}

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
    const char* tz = std::getenv("TZ");
    return tz && *tz ? Einsetzen(Uebersetzt("time zone %s"), Gekuerzt(tz).c_str())
                     : Uebersetzt("the local time zone");
}

// The moment of a time with an explicit offset, as ISO 8601 reads it; its local year in TZ must
// lie in the calendar.
bool MitVersatz(const Lokalzeit& z, const std::string& zitat, std::time_t& zeit, std::string& fehler) {
    using namespace std::chrono;
    const sys_seconds t = sys_days{year{z.jahr} / z.monat / z.tag} + hours{z.stunde} + minutes{z.minute} +
                          seconds{z.sekunde} - seconds{z.versatzSekunden};
    const std::time_t moment = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm lokal{};
    if (localtime_r(&moment, &lokal) == nullptr || lokal.tm_year + 1900 < 1583 ||
        lokal.tm_year + 1900 > 9999) {
        fehler = Einsetzen(Uebersetzt("%s lies outside the years 1583 to 9999 in %s"), zitat.c_str(),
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
    for (; *p == ':' && anzahl < 3; p += 3) {
        if (p[1] < '0' || p[1] > '5' || p[2] < '0' || p[2] > '9') return false;
        felder[anzahl++] = (p[1] - '0') * 10 + (p[2] - '0');
    }
    if (*p != '\0') return false;
    sekunden = anzahl == 2 ? felder[0] * 60 + felder[1] : felder[0] * 3600 + felder[1] * 60 + felder[2];
    return true;
}

// "1h30m" after its first number: units h, m, s in this order, each at most once.
bool DauerEinheitenLesen(const char* p, std::int64_t zahl, std::int64_t& sekunden) {
    static constexpr char einheiten[] = {'h', 'm', 's'};
    static constexpr std::int64_t faktoren[] = {3600, 60, 1};
    sekunden = 0;
    for (int naechste = 0;;) {
        int i = naechste;
        while (i < 3 && einheiten[i] != *p) ++i;
        if (i == 3) return false;
        sekunden += zahl * faktoren[i];
        naechste = i + 1;
        if (*++p == '\0') return true;
        if (!DauerZahlLesen(p, zahl)) return false;
    }
}

// --meter and --week open their window, or render it with --screenshot; the week also prints
// as JSON; --elapsed sets a meter running.
bool NebenfensterPruefen(const Optionen& o, std::string& fehler) {
    if (o.vergangen >= 0 && o.fenster != Fensterart::Zaehler) {
        fehler = Uebersetzt("--elapsed goes with --meter");
        return false;
    }
    if (o.fenster == Fensterart::Uhr) return true;
    const char* name = o.fenster == Fensterart::Zaehler ? "--meter" : "--week";
    if (o.kosten) {
        fehler = Einsetzen(Uebersetzt("choose only one of --cost and %s"), name);
        return false;
    }
    if (o.folgen) {
        fehler = Einsetzen(Uebersetzt("--follow does not go with %s"), name);
        return false;
    }
    const bool erlaubt = o.modus == Modus::Fenster || o.modus == Modus::Bildschirmfoto ||
                         (o.fenster == Fensterart::Woche && o.modus == Modus::Json);
    if (!erlaubt) {
        fehler = Einsetzen(o.fenster == Fensterart::Woche
                               ? Uebersetzt("%s goes alone, with --screenshot or with --json")
                               : Uebersetzt("%s goes alone or with --screenshot"),
                           name);
        return false;
    }
    if (o.layout != 0) {
        fehler = Einsetzen(Uebersetzt("--layout goes with the clock, not with %s"), name);
        return false;
    }
    return true;
}

// --format makes the run's output one line from the template (in place of --print's view);
// --waybar makes it waybar's objects, with --format's template as their text.
bool ZeilenmodusWaehlen(Optionen& o, const char* vorlageText, bool waybar, std::string& fehler) {
    if (!vorlageText && !waybar) return true;
    if (o.modus == Modus::Json || o.modus == Modus::Bildschirmfoto) {
        fehler = Einsetzen(Uebersetzt("%s does not go with %s"), waybar ? "--waybar" : "--format",
                           o.modus == Modus::Json ? "--json" : "--screenshot");
        return false;
    }
    if (waybar && o.modus == Modus::Text) {
        fehler = Einsetzen(Uebersetzt("%s does not go with %s"), "--waybar", "--print");
        return false;
    }
    const Vorlagenart art = o.kosten && !waybar ? Vorlagenart::Anruf : Vorlagenart::Moment;
    if (!VorlageLesen(vorlageText ? vorlageText : kWaybarVorlage, art, o.vorlage, fehler)) {
        fehler.insert(0, "--format: ");
        return false;
    }
    o.modus = waybar ? Modus::Waybar : Modus::Zeile;
    return true;
}

// --cheapest and --bill stand alone beside --cost; --within, --csv and --zone go with them.
bool AnrufenPruefen(const Optionen& o, bool zoneGegeben, bool spanneGegeben, std::string& fehler) {
    if (o.kosten + o.guenstigst + o.rechnung > 1) {
        fehler = Uebersetzt("choose only one of --cost, --cheapest and --bill");
        return false;
    }
    if (spanneGegeben && !o.guenstigst) {
        fehler = Uebersetzt("--within goes with --cheapest");
        return false;
    }
    if (o.csv && !o.rechnung) {
        fehler = Uebersetzt("--csv goes with --bill");
        return false;
    }
    if (!o.guenstigst && !o.rechnung) return true;
    const char* name = o.guenstigst ? "--cheapest" : "--bill";
    if (o.fenster != Fensterart::Uhr || o.folgen || o.modus == Modus::Bildschirmfoto ||
        o.modus == Modus::Zeile || o.modus == Modus::Waybar) {
        fehler =
            Einsetzen(Uebersetzt("%s does not go with --meter, --week, --follow, --screenshot, --format or "
                                 "--waybar"),
                      name);
        return false;
    }
    if (o.guenstigst && !zoneGegeben) {
        fehler = Uebersetzt("--cheapest needs --zone: city, region50, region200 or fern");
        return false;
    }
    if (o.rechnung && (zoneGegeben || o.zeitGegeben)) {
        fehler = Uebersetzt("--bill takes each call's start and zone from its file, not from --at or --zone");
        return false;
    }
    if (o.csv && o.modus != Modus::Fenster) {
        fehler = Uebersetzt("choose only one of --print, --json and --csv");
        return false;
    }
    return true;
}

bool ModusSetzen(Optionen& o, Modus m, const char* name, std::string& fehler) {
    if (o.modus != Modus::Fenster && o.modus != m) {
        fehler = Einsetzen(Uebersetzt("choose only one of --print, --json and --screenshot (%s)"), name);
        return false;
    }
    o.modus = m;
    return true;
}

// --geometry places the clock's window: a size there chooses the scale, so not both.
bool GeometriePruefen(const Optionen& o, std::string& fehler) {
    const Geometrie& g = o.geometrie;
    if (!g.groesseGegeben && !g.ortGegeben) return true;
    if (o.modus != Modus::Fenster || o.fenster != Fensterart::Uhr || o.kosten) {
        fehler = Uebersetzt("--geometry goes with the clock's window");
        return false;
    }
    if (g.groesseGegeben && o.skala != 0) {
        fehler = Uebersetzt("--geometry's size sets the scale: give it or --scale, not both");
        return false;
    }
    return true;
}

// --display names the X display for this run and the windows it starts (the help viewer).
void AnzeigeSetzen(const std::string& name) {
    setenv("DISPLAY", name.c_str(), 1);
    setenv("ZONAKLOK_HOST", "x11", 0); // an X display: X11, unless the user chose otherwise
}

} // namespace

bool ZeitLesen(const char* text, std::time_t& zeit, std::string& fehler) {
    Lokalzeit z{};
    const std::string zitat = Zitiert(text);
    if (!FormLesen(text, z)) {
        fehler = Einsetzen(Uebersetzt("%s is not a time of the form YYYY-MM-DD HH:MM[:SS][+HH:MM]"),
                           zitat.c_str());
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
        fehler =
            Einsetzen(Uebersetzt("%s: there is no day %02d.%02d.%d"), zitat.c_str(), z.tag, z.monat, z.jahr);
        return false;
    }
    if (z.stunde > 23 || z.minute > 59 || z.sekunde > 59) {
        fehler = Einsetzen(Uebersetzt("%s: there is no time of day %02d:%02d:%02d"), zitat.c_str(), z.stunde,
                           z.minute, z.sekunde);
        return false;
    }
    tzset();
    if (z.mitVersatz) return MitVersatz(z, zitat, zeit, fehler);
    // A repeated hour (the clocks go back) is read as mktime reads it, as date -d does.
    std::tm tm{};
    tm.tm_year = z.jahr - 1900;
    tm.tm_mon = z.monat - 1;
    tm.tm_mday = z.tag;
    tm.tm_hour = z.stunde;
    tm.tm_min = z.minute;
    tm.tm_sec = z.sekunde;
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    std::tm zurueck{};
    // A time that a daylight-saving change skips comes back from mktime as another wall time.
    if (localtime_r(&t, &zurueck) == nullptr || zurueck.tm_year != z.jahr - 1900 ||
        zurueck.tm_mon != z.monat - 1 || zurueck.tm_mday != z.tag || zurueck.tm_hour != z.stunde ||
        zurueck.tm_min != z.minute || zurueck.tm_sec != z.sekunde) {
        fehler =
            Einsetzen(Uebersetzt("%s does not exist in %s (the clocks skip it at a daylight-saving change)"),
                      zitat.c_str(), ZeitzonenName().c_str());
        return false;
    }
    zeit = t;
    return true;
}

bool DauerLesen(const char* text, std::int64_t& sekunden, std::string& fehler) {
    const std::string zitat = Zitiert(text);
    const char* spanne = Uebersetzt("a call lasts from 1 second to 7 days");
    if (*text == '-') {
        fehler = Einsetzen(Uebersetzt("%s is negative: %s"), zitat.c_str(), spanne);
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
            zitat.c_str());
        return false;
    }
    if (sekunden == 0) {
        fehler = Einsetzen(Uebersetzt("%s is no time at all: %s"), zitat.c_str(), spanne);
        return false;
    }
    if (sekunden > kAnrufHoechstdauer) {
        fehler = Einsetzen(Uebersetzt("%s is longer than 7 days (%lld seconds)"), zitat.c_str(),
                           static_cast<long long>(kAnrufHoechstdauer));
        return false;
    }
    return true;
}

bool BefehlszeileLesen(int argc, char** argv, Optionen& o, std::string& fehler) {
    enum {
        AT = 1000,
        LAYOUT,
        SCALE,
        SCREENSHOT,
        PRINT,
        JSON,
        HELP,
        VERSION,
        COST,
        ZONE,
        TZ,
        FOLLOW,
        METER,
        WEEK,
        ELAPSED,
        FORMAT,
        WAYBAR,
        GEOMETRY,
        DISPLAY,
        CHEAPEST,
        WITHIN,
        BILL,
        CSV
    };
    static const option optionen[] = {
        {"at", required_argument, nullptr, AT},
        {"layout", required_argument, nullptr, LAYOUT},
        {"scale", required_argument, nullptr, SCALE},
        {"screenshot", required_argument, nullptr, SCREENSHOT},
        {"print", no_argument, nullptr, PRINT},
        {"json", no_argument, nullptr, JSON},
        {"help", no_argument, nullptr, HELP},
        {"version", no_argument, nullptr, VERSION},
        {"cost", required_argument, nullptr, COST},
        {"zone", required_argument, nullptr, ZONE},
        {"tz", required_argument, nullptr, TZ},
        {"follow", no_argument, nullptr, FOLLOW},
        {"meter", no_argument, nullptr, METER},
        {"week", no_argument, nullptr, WEEK},
        {"elapsed", required_argument, nullptr, ELAPSED},
        {"format", required_argument, nullptr, FORMAT},
        {"waybar", no_argument, nullptr, WAYBAR},
        {"geometry", required_argument, nullptr, GEOMETRY},
        {"display", required_argument, nullptr, DISPLAY},
        {"cheapest", required_argument, nullptr, CHEAPEST},
        {"within", required_argument, nullptr, WITHIN},
        {"bill", required_argument, nullptr, BILL},
        {"csv", no_argument, nullptr, CSV},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0; // our own messages, one line each
    optind = 0; // 0, not 1: makes glibc start afresh, also after an earlier parse stopped early
    bool hilfe = false, version = false, zoneGegeben = false, spanneGegeben = false;
    const char* zeitText = nullptr;    // read after the loop, in the zone of --tz
    const char* vorlageText = nullptr; // read after the loop, when --cost or not is known
    bool waybar = false;
    int c;
    // Long options also with one dash (-display :1, -geometry +0+0), as X clients take them.
    while ((c = getopt_long_only(argc, argv, "+:h", optionen, nullptr)) != -1) {
        switch (c) {
        case AT: zeitText = optarg; break;
        case COST:
            if (!DauerLesen(optarg, o.dauer, fehler)) {
                fehler.insert(0, "--cost: ");
                return false;
            }
            o.kosten = true;
            break;
        case ZONE:
            if (!ZoneLesen(optarg, o.zone)) {
                fehler = Einsetzen(
                    Uebersetzt("--zone: %s is not a zone: choose city, region50, region200 or fern"),
                    Zitiert(optarg).c_str());
                return false;
            }
            zoneGegeben = true;
            break;
        case TZ:
            if (std::string grund; !ZeitzoneBekannt(optarg, &grund)) {
                fehler = "--tz: " + Zitiert(optarg) + " " + grund;
                return false;
            }
            o.zeitzone = optarg;
            break;
        case FOLLOW: o.folgen = true; break;
        case FORMAT: vorlageText = optarg; break;
        case WAYBAR: waybar = true; break;
        case METER:
        case WEEK: {
            const Fensterart art = c == METER ? Fensterart::Zaehler : Fensterart::Woche;
            if (o.fenster != Fensterart::Uhr && o.fenster != art) {
                fehler = Uebersetzt("choose only one of --meter and --week");
                return false;
            }
            o.fenster = art;
            break;
        }
        case ELAPSED:
            if (!DauerLesen(optarg, o.vergangen, fehler)) {
                fehler.insert(0, "--elapsed: ");
                return false;
            }
            break;
        case CHEAPEST:
            if (!DauerLesen(optarg, o.dauer, fehler)) {
                fehler.insert(0, "--cheapest: ");
                return false;
            }
            o.guenstigst = true;
            break;
        case WITHIN:
            if (!DauerLesen(optarg, o.spanne, fehler)) {
                fehler.insert(0, "--within: ");
                return false;
            }
            spanneGegeben = true;
            break;
        case BILL:
            if (*optarg == '\0') {
                fehler = Uebersetzt("--bill: the file name is empty (- reads standard input)");
                return false;
            }
            o.rechnung = true;
            o.rechnungDatei = optarg;
            break;
        case CSV: o.csv = true; break;
        case LAYOUT:
            if (!GanzzahlLesen(optarg, o.layout) ||
                (o.layout != 480 && o.layout != 600 && o.layout != 768 && o.layout != 1024)) {
                fehler = Einsetzen(Uebersetzt("--layout: %s is not one of 480, 600, 768, 1024"),
                                   Zitiert(optarg).c_str());
                return false;
            }
            break;
        case SCALE:
            if (!GanzzahlLesen(optarg, o.skala) || o.skala < 1 || o.skala > 4) {
                fehler = Einsetzen(Uebersetzt("--scale: %s is not a whole number from 1 to 4"),
                                   Zitiert(optarg).c_str());
                return false;
            }
            break;
        case SCREENSHOT:
            if (*optarg == '\0') {
                fehler = Uebersetzt("--screenshot: the file name is empty");
                return false;
            }
            o.fotoDatei = optarg;
            if (!ModusSetzen(o, Modus::Bildschirmfoto, "--screenshot", fehler)) return false;
            break;
        case PRINT:
            if (!ModusSetzen(o, Modus::Text, "--print", fehler)) return false;
            break;
        case JSON:
            if (!ModusSetzen(o, Modus::Json, "--json", fehler)) return false;
            break;
        case GEOMETRY:
            if (!GeometrieLesen(optarg, o.geometrie, fehler)) {
                fehler.insert(0, "--geometry: ");
                return false;
            }
            break;
        case DISPLAY:
            if (*optarg == '\0') {
                fehler = Uebersetzt("--display: the display name is empty");
                return false;
            }
            o.anzeige = optarg;
            break;
        case HELP:
        case 'h': hilfe = true; break;
        case VERSION: version = true; break;
        case ':':
            fehler = Einsetzen(Uebersetzt("option %s needs a value"), Gekuerzt(argv[optind - 1]).c_str());
            return false;
        default:
            // A known option with a value it does not take (--print=x) comes back with its code.
            if (optopt >= AT)
                fehler = Einsetzen(Uebersetzt("option %s takes no value"),
                                   Gekuerzt(OptionsName(argv[optind - 1])).c_str());
            else if (optopt != 0)
                fehler = Einsetzen(Uebersetzt("unknown option -%c"), optopt);
            else
                fehler = Einsetzen(Uebersetzt("unknown option %s"), Gekuerzt(argv[optind - 1]).c_str());
            return false;
        }
    }
    if (optind < argc) {
        fehler = Einsetzen(Uebersetzt("unexpected argument %s"), Zitiert(argv[optind]).c_str());
        return false;
    }
    if (!o.anzeige.empty()) AnzeigeSetzen(o.anzeige);
    if (!o.zeitzone.empty()) {
        setenv("TZ", o.zeitzone.c_str(), 1);
        tzset();
    }
    if (zeitText) {
        if (!ZeitLesen(zeitText, o.zeit, fehler)) {
            fehler = "--at: " + fehler;
            return false;
        }
        o.zeitGegeben = true;
    }
    if (o.kosten && !zoneGegeben) {
        fehler = Uebersetzt("--cost needs --zone: city, region50, region200 or fern");
        return false;
    }
    if (zoneGegeben && !o.kosten && !o.guenstigst && !o.rechnung && o.fenster == Fensterart::Uhr) {
        fehler = Uebersetzt("--zone goes with --cost DURATION, --cheapest DURATION, --meter or --week");
        return false;
    }
    if (!ZeilenmodusWaehlen(o, vorlageText, waybar, fehler)) return false;
    if (!AnrufenPruefen(o, zoneGegeben, spanneGegeben, fehler)) return false;
    if (!NebenfensterPruefen(o, fehler)) return false;
    if (o.kosten && o.modus == Modus::Waybar) {
        fehler = Einsetzen(Uebersetzt("%s does not go with %s"), "--waybar", "--cost");
        return false;
    }
    if (!GeometriePruefen(o, fehler)) return false;
    if (o.kosten && (o.modus == Modus::Bildschirmfoto || o.folgen)) {
        fehler = o.folgen ? Einsetzen(Uebersetzt("--follow does not go with %s"), "--cost")
                          : Einsetzen(Uebersetzt("choose only one of --cost and %s"), "--screenshot");
        return false;
    }
    if (o.folgen && o.modus != Modus::Json && o.modus != Modus::Text && o.modus != Modus::Zeile &&
        o.modus != Modus::Waybar) {
        fehler = Uebersetzt("--follow goes with --json (or with --print on a terminal)");
        return false;
    }
    if (hilfe)
        o.modus = Modus::Hilfe;
    else if (version)
        o.modus = Modus::Version;
    return true;
}

const char* Hilfetext() {
    return Uebersetzt(
        "Usage: zonaklok [OPTION]...\n"
        "Shows the German domestic telephone tariffs of July 1996 as a desktop clock:\n"
        "the weekday, date and time, the kind of day, the tariff period that applies now,\n"
        "and the price of a call in each of the four distance zones.\n"
        "\n"
        "  --print              print what the window shows, as text, and exit\n"
        "  --json               print it as one JSON object (for scripts and status bars)\n"
        "  --follow             with --json: one JSON object a line, each time the second\n"
        "                       changes, until stopped; with --print on a terminal: the\n"
        "                       view redrawn in place every second\n"
        "  --format TEMPLATE    print one line from TEMPLATE instead of the view (with\n"
        "                       --follow: one a second; with --cost: for the call);\n"
        "                       {NAME} is a placeholder, {{ and }} are braces; numbers are\n"
        "                       written with a decimal comma, {NAME:json} as --json has them\n"
        "  --waybar             print one object of waybar's JSON protocol (with --follow:\n"
        "                       one a second): text from --format (default \"{tarifName}\n"
        "                       {minutenBisWechsel} min\"), the zone lines as tooltip,\n"
        "                       class tarifN and the kind of day, alt the kind of day\n"
        "  --cost DURATION      print what a call of DURATION costs (with --json: as JSON);\n"
        "                       DURATION is seconds (900), M:SS or H:MM:SS (15:00, 1:05:30)\n"
        "                       or units (90s, 15m, 1h30m, 2h), leading zeros allowed\n"
        "                       (01:05:30, 090s), 1 second to 7 days;\n"
        "                       the call begins now or at --at\n"
        "  --cheapest DURATION  print when a call of DURATION costs least: the earliest start,\n"
        "                       to the second, from now or --at on within --within, beside\n"
        "                       the cost of beginning at once (with --json: as JSON)\n"
        "  --within SPAN        with --cheapest: how far ahead to look, forms as for --cost,\n"
        "                       1 second to 7 days (default: 24h)\n"
        "  --bill FILE          print the bill of the calls in FILE (- for standard input):\n"
        "                       CSV with the header beginn,dauer,zone, a call a line (beginn\n"
        "                       as --at takes it, dauer as --cost, zone as --zone); each call's\n"
        "                       units and DM, then the totals per zone, per tariff period and\n"
        "                       in all (with --json: as JSON); a bad line is named on standard\n"
        "                       error with its number and left out\n"
        "  --csv                with --bill: the calls as CSV, without the totals\n"
        "  --zone ZONE          the distance zone of --cost, --cheapest, --meter and --week:\n"
        "                       city, region50, region200, fern (default for the windows: city)\n"
        "  --meter              open the call meter (Gebührenzähler) instead of the clock;\n"
        "                       with --elapsed, running: its call began at --at (or that\n"
        "                       long ago) and has run for --elapsed DURATION\n"
        "  --elapsed DURATION   with --meter: how long the call has run (forms as for --cost)\n"
        "  --week               open the week overview (Wochenübersicht) of the week that\n"
        "                       holds today or --at; with --screenshot, render it; with --json,\n"
        "                       print its days and their stretches of each tariff period\n"
        "  --screenshot FILE    render the window once without a display and write it as PNG\n"
        "  --at TIME            start the clock at TIME, local time of TZ, and let it run on;\n"
        "                       TIME is YYYY-MM-DD HH:MM[:SS] (or with T), years 1583 to 9999;\n"
        "                       an hour that occurs twice is read as date -d reads it\n"
        "                       (Berlin: the later one); an offset after it chooses:\n"
        "                       '1996-10-27 02:30+02:00'\n"
        "  --tz ZONE            use the time zone ZONE of the time-zone database for this run\n"
        "                       (for example Europe/Berlin; default: TZ or the system's zone)\n"
        "  --layout HEIGHT      use the layout for a screen HEIGHT pixels high:\n"
        "                       480, 600, 768 or 1024 (default: from the screen)\n"
        "  --scale N            draw everything N times as large, 1 to 4\n"
        "                       (default: the desktop's scale setting, else\n"
        "                       screen height / 1024, at least 1)\n"
        "  --geometry [WxH][+X+Y]\n"
        "                       on X11, put the clock's frame X pixels from the left and\n"
        "                       Y from the top of the screen (-X, -Y: from the right and\n"
        "                       the bottom); WxH, the size of the window's inside in pixels,\n"
        "                       picks the scale that gives it (a size there is not is\n"
        "                       an error that names those there are)\n"
        "  --display NAME       open the windows on the X display NAME (such as :1);\n"
        "                       as in other X programs, one dash will do: -display :1\n"
        "  -h, --help           show this help and exit\n"
        "      --version        show the version and exit\n"
        "\n"
        "In the window, Enter or \"Fenster schließen\" closes the clock, \"Über Zonaklok\"\n"
        "or F1 opens its help book, F2 the call meter and F3 the week overview; the right\n"
        "mouse button opens a menu of all of them.\n"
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
        "  zonaklok --meter --zone fern --at '1996-07-01 17:59:30' --elapsed 2:35 --screenshot meter.png\n"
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
