// Test helper: the accessibility tree of the running window system as a screen reader lists it, a
// node a line ("    push button | Start | | enabled,focusable,showing"), with the roles and
// states by AT-SPI's names; and the switch that gives a headless window system its tree.
#pragma once

#include <string>
#include <vector>

#include "platform/kern.h"
#include "platform/zugangsstelle.h"

// The tree from now on, made from the windows as they are (as the desktop's accessibility bus
// being on does), and brought in step at each call.
inline Zugangsbaum& ZugangsbaumAbgeglichen() {
    Fenstersystem& system = *SystemFallsGestartet();
    if (!system.zugang) system.zugang.reset(new Zugangsstelle(system));
    Zugangsbaum& baum = system.zugang->Einschalten("test");
    system.zugang->Abgleichen();
    return baum;
}

inline const char* ZugangsRolle(Rolle r) {
    switch (r) {
    case Rolle::Anwendung: return "application";
    case Rolle::Rahmen: return "frame";
    case Rolle::Beschriftung: return "label";
    case Rolle::Knopf: return "push button";
    case Rolle::Radioknopf: return "radio button";
    case Rolle::Gruppe: return "panel";
    case Rolle::Menue: return "menu";
    case Rolle::Menuepunkt: return "menu item";
    case Rolle::Trenner: return "separator";
    case Rolle::Dokument: return "document frame";
    case Rolle::Ueberschrift: return "heading";
    case Rolle::Absatz: return "paragraph";
    case Rolle::Verweis: return "link";
    case Rolle::Eingabefeld: return "entry";
    case Rolle::Meldung: return "notification";
    }
    return "?";
}

// role | name | text | states, indented two blanks a level below the frames; from the node given
// (the root: all frames).
inline std::vector<std::string> ZugangsZeilen(const Zugangsbaum& baum, ZugangsId ab = kZugangWurzel) {
    static const std::pair<std::uint32_t, const char*> kNamen[] = {
        {zustand::kAktiv, "active"},           {zustand::kMarkiert, "checked"},
        {zustand::kBearbeitbar, "editable"},   {zustand::kBedienbar, "enabled"},
        {zustand::kFokussierbar, "focusable"}, {zustand::kFokussiert, "focused"},
        {zustand::kGedrueckt, "pressed"},      {zustand::kSichtbar, "showing"},
        {zustand::kBesucht, "visited"},
    };
    std::vector<std::string> zeilen;
    const auto zeile = [&](const auto& selbst, ZugangsId id, int tiefe) -> void {
        const Zugangsknoten* k = baum.Suchen(id);
        if (!k) return;
        if (id == kZugangWurzel) {
            for (ZugangsId kind : k->kinder) selbst(selbst, kind, 0);
            return;
        }
        std::string z(static_cast<std::size_t>(2 * tiefe), ' ');
        z += std::string(ZugangsRolle(k->rolle)) + " | " + k->name + " | " + k->text + " |";
        std::string zustaende;
        for (const auto& [bit, name] : kNamen)
            if (k->zustaende & bit) zustaende += (zustaende.empty() ? " " : ",") + std::string(name);
        zeilen.push_back(z + zustaende);
        for (ZugangsId kind : k->kinder) selbst(selbst, kind, tiefe + 1);
    };
    zeile(zeile, ab, 0);
    return zeilen;
}
