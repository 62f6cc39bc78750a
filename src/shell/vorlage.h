// --format and --waybar: one line from a template, as date +FORMAT makes one, so a status bar
// needs no glue.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/augenblick.h"
#include "tarif/gebuehren.h"

// What a template speaks of: the clock's moment (--print, --follow, --waybar) or a call (--cost).
enum class Vorlagenart { Moment, Anruf };

// A template read once: literal text and placeholders in turn.
struct Vorlage {
    struct Stueck {
        std::string text; // the literal text, or the placeholder's name as written
        int platzhalter;  // -1 for literal text, else the row of the placeholder table
        Zone zone;        // for the zone placeholders ({fern.sekProTE})
        bool json;        // {NAME:json}: numbers with a decimal point, as --json writes them
    };
    Vorlagenart art = Vorlagenart::Moment;
    std::vector<Stueck> stuecke;
    bool waybarStandard = false; // waybar's own text (no --format given): see kWaybarVorlageOhneWechsel
};

// Reads a template: {NAME} is a placeholder, {{ and }} are braces. On an unknown placeholder, an
// unclosed { or a lone } returns false and says which in fehler.
bool VorlageLesen(std::string_view text, Vorlagenart art, Vorlage& vorlage, std::string& fehler);

// The line of a Moment template at moment, or of an Anruf template for the call, without a line end.
std::string VorlageFuellen(const Vorlage& vorlage, Augenblick moment);
std::string VorlageFuellen(const Vorlage& vorlage, const Anruf& anruf);

// The template waybar shows when --format is not given, and where no change of period comes
// before the calendar ends (the minutes would be empty, the unit left without its number).
inline constexpr const char* kWaybarVorlage = "{tarifName} {minutenBisWechsel} min";
inline constexpr const char* kWaybarVorlageOhneWechsel = "{tarifName}";

// One object of waybar's JSON protocol, with its line end: text from the template, the four zone
// lines as tooltip, class "tarifN" and the kind of day, alt the kind of day.
std::string WaybarZeile(const Vorlage& vorlage, Augenblick moment);

// The placeholders of each kind, for --help: "{tarifName} {tarifzeit} ...".
std::string PlatzhalterListe(Vorlagenart art);

// The kind of day as a word for classes and scripts: "werktag", "wochenende", "feiertag",
// "zwischen-werktag" or "zwischen-wochenende" (27.12. to 30.12.).
const char* TagartSchluessel(int tagart);
