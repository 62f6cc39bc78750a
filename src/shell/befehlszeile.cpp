// The command line of zonaklok: getopt_long for the options, careful checks for the values.
#include "befehlszeile.h"

#include <getopt.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
};

bool FormLesen(const char* text, Lokalzeit& z) {
    const char* p = text;
    z.sekunde = 0;
    if (!(ZiffernLesen(p, 4, z.jahr) && ZeichenLesen(p, "-") && ZiffernLesen(p, 2, z.monat) &&
          ZeichenLesen(p, "-") && ZiffernLesen(p, 2, z.tag) && ZeichenLesen(p, " T") &&
          ZiffernLesen(p, 2, z.stunde) && ZeichenLesen(p, ":") && ZiffernLesen(p, 2, z.minute)))
        return false;
    if (*p == ':' && !(ZeichenLesen(p, ":") && ZiffernLesen(p, 2, z.sekunde))) return false;
    return *p == '\0';
}

std::string Zweistellig(int n) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d", n);
    return puffer;
}

std::string ZeitzonenName() {
    const char* tz = std::getenv("TZ");
    return tz && *tz ? std::string("time zone ") + tz : "the local time zone";
}

bool GanzzahlLesen(const char* text, int& wert) {
    char* ende = nullptr;
    errno = 0;
    long n = std::strtol(text, &ende, 10);
    if (errno != 0 || ende == text || *ende != '\0' || n < -1000000 || n > 1000000) return false;
    wert = static_cast<int>(n);
    return true;
}

// "--print=x" without its value.
std::string OptionsName(const char* wort) {
    const char* gleich = std::strchr(wort, '=');
    return gleich ? std::string(wort, gleich) : std::string(wort);
}

bool ModusSetzen(Optionen& o, Modus m, const char* name, std::string& fehler) {
    if (o.modus != Modus::Fenster && o.modus != m) {
        fehler = std::string("choose only one of --print, --json and --screenshot (") + name + ")";
        return false;
    }
    o.modus = m;
    return true;
}

} // namespace

bool ZeitLesen(const char* text, std::time_t& zeit, std::string& fehler) {
    Lokalzeit z{};
    const std::string zitat = std::string("\"") + text + "\"";
    if (!FormLesen(text, z)) {
        fehler = zitat + " is not a time of the form YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS";
        return false;
    }
    if (z.jahr < 1583 || z.jahr > 9999) {
        fehler = "the year " + std::to_string(z.jahr) + " is out of range (1583 to 9999)";
        return false;
    }
    using namespace std::chrono;
    const year_month_day datum{year{z.jahr}, month{static_cast<unsigned>(z.monat)},
                               day{static_cast<unsigned>(z.tag)}};
    if (!datum.ok()) {
        fehler = zitat + ": there is no day " + Zweistellig(z.tag) + "." + Zweistellig(z.monat) + "." +
                 std::to_string(z.jahr);
        return false;
    }
    if (z.stunde > 23 || z.minute > 59 || z.sekunde > 59) {
        fehler = zitat + ": there is no time of day " + Zweistellig(z.stunde) + ":" +
                 Zweistellig(z.minute) + ":" + Zweistellig(z.sekunde);
        return false;
    }
    tzset();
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
        fehler = zitat + " does not exist in " + ZeitzonenName() +
                 " (the clocks skip it at a daylight-saving change)";
        return false;
    }
    zeit = t;
    return true;
}

bool BefehlszeileLesen(int argc, char** argv, Optionen& o, std::string& fehler) {
    enum { AT = 1000, LAYOUT, SCALE, SCREENSHOT, PRINT, JSON, HELP, VERSION };
    static const option optionen[] = {
        {"at", required_argument, nullptr, AT},         {"layout", required_argument, nullptr, LAYOUT},
        {"scale", required_argument, nullptr, SCALE},   {"screenshot", required_argument, nullptr, SCREENSHOT},
        {"print", no_argument, nullptr, PRINT},         {"json", no_argument, nullptr, JSON},
        {"help", no_argument, nullptr, HELP},           {"version", no_argument, nullptr, VERSION},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0; // our own messages, one line each
    optind = 0; // 0, not 1: makes glibc start afresh, also after an earlier parse stopped early
    bool hilfe = false, version = false;
    int c;
    while ((c = getopt_long(argc, argv, "+:h", optionen, nullptr)) != -1) {
        switch (c) {
        case AT:
            if (!ZeitLesen(optarg, o.zeit, fehler)) {
                fehler = "--at: " + fehler;
                return false;
            }
            o.zeitGegeben = true;
            break;
        case LAYOUT:
            if (!GanzzahlLesen(optarg, o.layout) ||
                (o.layout != 480 && o.layout != 600 && o.layout != 768 && o.layout != 1024)) {
                fehler = std::string("--layout: \"") + optarg + "\" is not one of 480, 600, 768, 1024";
                return false;
            }
            break;
        case SCALE:
            if (!GanzzahlLesen(optarg, o.skala) || o.skala < 1 || o.skala > 4) {
                fehler = std::string("--scale: \"") + optarg + "\" is not a whole number from 1 to 4";
                return false;
            }
            break;
        case SCREENSHOT:
            if (*optarg == '\0') {
                fehler = "--screenshot: the file name is empty";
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
        case HELP:
        case 'h':
            hilfe = true;
            break;
        case VERSION:
            version = true;
            break;
        case ':':
            fehler = std::string("option ") + argv[optind - 1] + " needs a value";
            return false;
        default:
            // A known option with a value it does not take (--print=x) comes back with its code.
            if (optopt >= AT)
                fehler = std::string("option ") + OptionsName(argv[optind - 1]) + " takes no value";
            else if (optopt != 0)
                fehler = std::string("unknown option -") + static_cast<char>(optopt);
            else
                fehler = std::string("unknown option ") + argv[optind - 1];
            return false;
        }
    }
    if (optind < argc) {
        fehler = std::string("unexpected argument \"") + argv[optind] + "\"";
        return false;
    }
    if (hilfe) o.modus = Modus::Hilfe;
    else if (version) o.modus = Modus::Version;
    return true;
}

const char* Hilfetext() {
    return "Usage: zonaklok [OPTION]...\n"
           "Shows the German domestic telephone tariffs of July 1996 as a desktop clock:\n"
           "the weekday, date and time, the kind of day, the tariff period that applies now,\n"
           "and the price of a call in each of the four distance zones.\n"
           "\n"
           "  --print              print what the window shows, as text, and exit\n"
           "  --json               print it as one JSON object (for scripts and status bars)\n"
           "  --screenshot FILE    render the window once without a display and write it as PNG\n"
           "  --at TIME            start the clock at TIME, local time of TZ, and let it run on;\n"
           "                       TIME is YYYY-MM-DD HH:MM[:SS] (or with T), years 1583 to 9999\n"
           "  --layout HEIGHT      use the layout for a screen HEIGHT pixels high:\n"
           "                       480, 600, 768 or 1024 (default: from the screen)\n"
           "  --scale N            draw everything N times as large, 1 to 4\n"
           "                       (default: screen height / 1024, at least 1)\n"
           "  -h, --help           show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "In the window, Enter or \"Fenster schlie\xc3\x9f" "en\" closes the clock, \"\xc3\x9c" "ber Zonaklok\"\n"
           "opens its help book.\n"
           "\n"
           "Examples:\n"
           "  zonaklok\n"
           "  zonaklok --print --at '1996-12-27 10:30'\n"
           "  zonaklok --screenshot zonaklok.png --layout 768\n"
           "\n"
           "Without a display the program prints the text view instead of the window.\n"
           "\n"
           "Exit status: 0 on success, 1 when the screenshot cannot be written, 2 on a usage error.\n";
}
