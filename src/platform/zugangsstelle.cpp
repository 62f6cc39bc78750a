// The accessibility tree in step with the windows (zugangsstelle.h): what each frame, control and
// window's part is for the readers, and their requests as the windows' messages.
#include "platform/zugangsstelle.h"

#include "basis/cp437.h"
#include "platform/uhr.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// How long a notification stays shown after the change it tells of (it is hidden at the first
// look after that, so it costs no wake-up of its own).
constexpr std::int64_t kMeldungMs = 1500;

Rolle RolleVon(Lesart art) {
    switch (art) {
    case Lesart::Beschriftung: return Rolle::Beschriftung;
    case Lesart::Dokument: return Rolle::Dokument;
    case Lesart::Ueberschrift: return Rolle::Ueberschrift;
    case Lesart::Absatz: return Rolle::Absatz;
    case Lesart::Verweis: return Rolle::Verweis;
    case Lesart::Eingabefeld: return Rolle::Eingabefeld;
    case Lesart::Menuepunkt: return Rolle::Menuepunkt;
    case Lesart::Trenner: return Rolle::Trenner;
    }
    return Rolle::Beschriftung;
}

// The states that come with a part's kind.
std::uint32_t ZustaendeVon(Lesart art) {
    using namespace zustand;
    switch (art) {
    case Lesart::Dokument: return kFokussierbar | kMehrzeilig;
    case Lesart::Absatz:
    case Lesart::Ueberschrift: return kMehrzeilig;
    case Lesart::Verweis:
    case Lesart::Menuepunkt: return kFokussierbar;
    case Lesart::Eingabefeld: return kFokussierbar | kBearbeitbar;
    default: return 0;
    }
}

std::uint8_t AktionenVon(Lesart art) {
    if (art == Lesart::Verweis) return static_cast<std::uint8_t>(Aktion::Springen);
    if (art == Lesart::Menuepunkt) return static_cast<std::uint8_t>(Aktion::Druecken);
    return 0;
}

// What can only change by putting the node in anew: the tree's setters leave it.
bool Gleichartig(const Zugangsknoten& a, const Zugangsknoten& b) {
    return a.rolle == b.rolle && a.aktionen == b.aktionen && a.ansage == b.ansage && a.von == b.von &&
           a.bis == b.bis && a.beschreibung == b.beschreibung;
}

// The language of the program's words as readers take it ("de_DE"), as gettext chose it.
std::string Sprache() {
    const char* sprache = std::getenv("LANGUAGE");
    if (!sprache || !*sprache) sprache = std::setlocale(LC_MESSAGES, nullptr);
    std::string s = sprache ? sprache : "";
    s = s.substr(0, s.find_first_of(":.@"));
    return s == "C" || s == "POSIX" ? "en" : s;
}

Grenzen Huelle(const Grenzen& a, const Grenzen& b) {
    if (a.breite <= 0 || a.hoehe <= 0) return b;
    const std::int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const std::int32_t x1 = std::max(a.x + a.breite, b.x + b.breite),
                       y1 = std::max(a.y + a.hoehe, b.y + b.hoehe);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void ZugangsstelleEnde::operator()(Zugangsstelle* stelle) const { delete stelle; }

Zugangsstelle::~Zugangsstelle() {
    for (Wartender* w : {frage.get(), leser.get()})
        if (w) WartenAbmelden(system_, *w);
}

Zugangsbaum& Zugangsstelle::Einschalten(std::string_view anwendung) {
    if (!baum_) {
        baum_ = std::make_unique<Zugangsbaum>(anwendung);
        baum_->HandlungSetzen(this);
        baum_->BildschirmBekanntSetzen(system_.host && system_.host->OrteBekannt());
        baum_->SpracheSetzen(Sprache());
        Abgleichen();
    }
    return *baum_;
}

ZugangsId Zugangsstelle::TeilId(HWND hwnd, ULONG schluessel) {
    const auto paar = std::make_pair(hwnd, schluessel);
    gesehen_.push_back(paar);
    if (auto it = teilIds_.find(paar); it != teilIds_.end()) return it->second;
    const ZugangsId id = naechsteTeilId_++;
    teilIds_.emplace(paar, id);
    teile_.emplace(id, Teil{hwnd, schluessel});
    return id;
}

Grenzen Zugangsstelle::Ort(const Fenster& fenster, const RECTL& r) const {
    const Fenster* rahmen = RahmenVon(system_, fenster.hwnd);
    if (!rahmen) return {};
    const POINTL p = ImRahmen(system_, fenster);
    const LONG s = system_.skala, hoehe = rahmen->bild->cy;
    return {(p.x + r.xLeft) * s, (hoehe - (p.y + r.yTop)) * s, (r.xRight - r.xLeft) * s,
            (r.yTop - r.yBottom) * s};
}

void Zugangsstelle::Beschreiben(HWND hwnd, const Lesestueck& stueck) {
    if (hwnd != fragt_ || stueck.schluessel == 0) return;
    gesagt_.push_back({stueck, {std::string(stueck.name), std::string(stueck.text)}});
}

// What the window draws, as it says (WM_LESBAR): its parts with those that lie in them; the
// outermost go to glieder. A part with its text said politely also shows the frame's notification
// while the text is new.
void Zugangsstelle::Teile(Fenster& fenster, std::vector<Glied>& glieder) {
    fragt_ = fenster.hwnd;
    gesagt_.clear();
    const bool beschrieben = WinSendMsg(fenster.hwnd, WM_LESBAR, 0, 0) != 0;
    fragt_ = 0;
    if (!beschrieben) return;
    const bool sichtbar = Sichtbar(system_, fenster);
    std::vector<std::pair<ULONG, Glied>> liste; // by key, in the order said
    for (auto& [s, texte] : gesagt_) {
        Glied g;
        Zugangsknoten& k = g.knoten;
        k.id = TeilId(fenster.hwnd, s.schluessel);
        k.rolle = RolleVon(s.art);
        k.text = Cp437ZuUtf8(texte.second);
        const bool benannt = s.art == Lesart::Beschriftung || s.art == Lesart::Ueberschrift;
        k.name = texte.first.empty() && benannt ? k.text : Cp437ZuUtf8(texte.first);
        k.zustaende = ZustaendeVon(s.art) | zustand::kBedienbar |
                      (s.sichtbar && sichtbar ? zustand::kSichtbar : 0) | (s.besucht ? zustand::kBesucht : 0);
        k.aktionen = AktionenVon(s.art);
        k.ansage = s.ansagen ? Ansage::Hoeflich : Ansage::Keine;
        k.von = s.von;
        k.bis = s.bis;
        k.grenzen = Ort(fenster, s.ort);
        if (s.fokus && system_.fokus == fenster.hwnd) fokus_ = k.id;
        if (s.ansagen) {
            const Zugangsknoten* bisher = baum_->Suchen(k.id);
            if (bisher && bisher->text != k.text && !k.text.empty()) {
                meldung_ = k.text;
                meldungSeit_ = UhrMonotonMs();
            }
            meldungRahmen_ = RahmenVon(system_, fenster.hwnd)->hwnd;
        }
        liste.emplace_back(s.in, std::move(g));
    }
    // Each part into the last said before it with the key it lies in. A page says hundreds of
    // parts, and this runs before every sleep: in one pass each way, never a search per part.
    constexpr std::size_t kKeiner = SIZE_MAX;
    std::vector<std::size_t> in(liste.size(), kKeiner);
    std::unordered_map<ULONG, std::size_t> zuletzt;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i].first != 0)
            if (const auto it = zuletzt.find(liste[i].first); it != zuletzt.end()) in[i] = it->second;
        zuletzt[gesagt_[i].first.schluessel] = i;
    }
    // From the last, so that a part is whole when it goes into its own; its parts came in backwards.
    std::vector<Glied> aussen;
    for (std::size_t i = liste.size(); i-- > 0;) {
        Glied& g = liste[i].second;
        std::reverse(g.kinder.begin(), g.kinder.end());
        (in[i] == kKeiner ? aussen : liste[in[i]].second.kinder).push_back(std::move(g));
    }
    std::move(aussen.rbegin(), aussen.rend(), std::back_inserter(glieder));
}

Zugangsstelle::Glied Zugangsstelle::RahmenGlied(Fenster& rahmen) {
    using namespace zustand;
    const Rahmenbild& bild = *rahmen.bild;
    const LONG s = system_.skala;
    Glied g;
    g.knoten.id = rahmen.hwnd;
    g.knoten.eltern = kZugangWurzel;
    g.knoten.rolle = Rolle::Rahmen;
    g.knoten.name = Cp437ZuUtf8(bild.titel);
    g.knoten.zustaende =
        kBedienbar | (bild.sichtbar ? kSichtbar : 0) | (system_.aktiv == rahmen.hwnd ? kAktiv : 0);
    g.knoten.grenzen = {bild.x * s, (system_.bildschirmCy - bild.y - bild.cy) * s, bild.cx * s, bild.cy * s};
    if (!baum_->BildschirmBekannt()) g.knoten.grenzen.x = g.knoten.grenzen.y = 0;

    std::vector<Glied> glieder, menues;
    meldungRahmen_ = 0;
    for (std::size_t i = 0; i < system_.fenster.size(); ++i) {
        Fenster& f = *system_.fenster[i];
        if (&f == &rahmen || f.zerstoert || RahmenVon(system_, f.hwnd) != &rahmen) continue;
        if (f.klasse == WC_MENU) {
            Glied menue;
            menue.knoten.id = f.hwnd;
            menue.knoten.rolle = Rolle::Menue;
            menue.knoten.zustaende = kBedienbar | kFokussierbar | (Sichtbar(system_, f) ? kSichtbar : 0);
            menue.knoten.grenzen = Ort(f, {0, 0, f.cx, f.cy});
            Teile(f, menue.kinder);
            if (system_.fokus == f.hwnd && !fokus_) fokus_ = f.hwnd;
            menues.push_back(std::move(menue));
        } else if (f.klasse == WC_BUTTON) {
            Glied knopf;
            Zugangsknoten& k = knopf.knoten;
            k.id = f.hwnd;
            k.rolle = IstRadio(f) ? Rolle::Radioknopf : Rolle::Knopf;
            k.name = Cp437ZuUtf8(f.text);
            k.zustaende = kFokussierbar | (f.stil & WS_DISABLED ? 0 : kBedienbar) |
                          (Sichtbar(system_, f) ? kSichtbar : 0) | (f.gedrueckt ? kGedrueckt : 0);
            if (IstRadio(f) && WinSendMsg(f.hwnd, BM_QUERYCHECK, 0, 0)) k.zustaende |= kMarkiert;
            k.aktionen = static_cast<std::uint8_t>(Aktion::Klicken);
            k.grenzen = Ort(f, {0, 0, f.cx, f.cy});
            if (system_.fokus == f.hwnd) fokus_ = f.hwnd;
            if (!IstRadio(f)) {
                glieder.push_back(std::move(knopf));
                continue;
            }
            // A radio group is one node with its buttons, made at its first.
            const std::vector<Fenster*> gruppe = RadioGruppe(system_, f);
            const ZugangsId gruppenId = TeilId(gruppe.front()->hwnd, 0);
            auto it = std::find_if(glieder.begin(), glieder.end(),
                                   [&](const Glied& x) { return x.knoten.id == gruppenId; });
            if (it == glieder.end()) {
                Glied neu;
                neu.knoten.id = gruppenId;
                neu.knoten.rolle = Rolle::Gruppe;
                neu.knoten.zustaende = kBedienbar | kSichtbar;
                glieder.push_back(std::move(neu));
                it = glieder.end() - 1;
            }
            it->knoten.grenzen = Huelle(it->knoten.grenzen, k.grenzen);
            it->kinder.push_back(std::move(knopf));
        } else {
            Teile(f, glieder);
        }
    }
    InLesefolge(glieder, [](const Glied& teil) {
        const Grenzen& r = teil.knoten.grenzen;
        return std::pair{2 * r.y + r.hoehe, r.x};
    });
    for (Glied& m : menues) glieder.push_back(std::move(m));
    if (meldungRahmen_ == rahmen.hwnd) {
        // A notification readers that ignore announcements speak when it is shown.
        Glied meldung;
        meldung.knoten.id = TeilId(rahmen.hwnd, 0);
        meldung.knoten.rolle = Rolle::Meldung;
        meldung.knoten.name = meldung.knoten.text = meldung_;
        const bool frisch = !meldung_.empty() && UhrMonotonMs() - meldungSeit_ < kMeldungMs;
        meldung.knoten.zustaende = kBedienbar | (frisch && bild.sichtbar ? kSichtbar : 0);
        glieder.push_back(std::move(meldung));
    }
    g.kinder = std::move(glieder);
    return g;
}

void Zugangsstelle::Einordnen(const Glied& glied, ZugangsId eltern, int stelle) {
    Zugangsknoten soll = glied.knoten;
    soll.eltern = eltern;
    const Zugangsknoten* ist = baum_->Suchen(soll.id);
    if (ist && !baum_->AnStelle(*ist, stelle)) {
        baum_->Entfernen(soll.id);
        ist = nullptr;
    }
    if (!ist) {
        baum_->Einfuegen(soll, stelle);
    } else {
        baum_->NameSetzen(soll.id, soll.name);
        baum_->TextSetzen(soll.id, soll.text);
        baum_->ZustandSetzen(soll.id, soll.zustaende & ~zustand::kFokussiert, true);
        baum_->ZustandSetzen(soll.id, ~soll.zustaende & ~zustand::kFokussiert, false);
        baum_->GrenzenSetzen(soll.id, soll.grenzen);
    }
    for (std::size_t i = 0; i < glied.kinder.size(); ++i)
        Einordnen(glied.kinder[i], soll.id, static_cast<int>(i));
}

void Zugangsstelle::Abgleichen() {
    if (!baum_) return;
    gesehen_.clear();
    fokus_ = 0;
    std::vector<Glied> rahmen;
    for (std::size_t i = 0; i < system_.fenster.size(); ++i)
        if (Fenster& f = *system_.fenster[i]; f.bild && !f.zerstoert) rahmen.push_back(RahmenGlied(f));

    // What is wanted where; a node that is not, or is wanted elsewhere or as something else, goes.
    std::map<ZugangsId, std::pair<ZugangsId, const Zugangsknoten*>> soll;
    const auto merken = [&](const auto& selbst, const Glied& g, ZugangsId eltern) -> void {
        soll[g.knoten.id] = {eltern, &g.knoten};
        for (const Glied& kind : g.kinder) selbst(selbst, kind, g.knoten.id);
    };
    for (const Glied& r : rahmen) merken(merken, r, kZugangWurzel);
    std::vector<ZugangsId> weg;
    baum_->Durchlaufen([&](const Zugangsknoten& k) {
        if (k.id == kZugangWurzel) return;
        const auto it = soll.find(k.id);
        if (it == soll.end() || it->second.first != k.eltern || !Gleichartig(k, *it->second.second))
            weg.push_back(k.id);
    });
    for (ZugangsId id : weg) baum_->Entfernen(id);
    for (std::size_t i = 0; i < rahmen.size(); ++i) Einordnen(rahmen[i], kZugangWurzel, static_cast<int>(i));
    baum_->FokusSetzen(fokus_);

    // The numbers of parts no window described any more are given up.
    const std::set<std::pair<HWND, ULONG>> gesehen(gesehen_.begin(), gesehen_.end());
    for (auto it = teilIds_.begin(); it != teilIds_.end();) {
        if (gesehen.count(it->first)) {
            ++it;
            continue;
        }
        teile_.erase(it->second);
        it = teilIds_.erase(it);
    }
}

bool Zugangsstelle::Ausloesen(ZugangsId id, Aktion aktion) {
    const Zugangsknoten* k = baum_ ? baum_->Suchen(id) : nullptr;
    if (!k || !(k->aktionen & static_cast<std::uint8_t>(aktion)) || !(k->zustaende & zustand::kBedienbar))
        return false;
    if (const auto it = teile_.find(id); it != teile_.end())
        return it->second.schluessel != 0 &&
               WinPostMsg(it->second.hwnd, WM_LESEHANDLUNG, it->second.schluessel, LH_AUSLOESEN);
    return WinPostMsg(id, BM_CLICK, 0, 0); // a button, as a click would
}

bool Zugangsstelle::Fokussieren(ZugangsId id) {
    const Zugangsknoten* k = baum_ ? baum_->Suchen(id) : nullptr;
    if (!k || !(k->zustaende & zustand::kFokussierbar) || !(k->zustaende & zustand::kBedienbar)) return false;
    if (const auto it = teile_.find(id); it != teile_.end())
        return it->second.schluessel != 0 &&
               WinPostMsg(it->second.hwnd, WM_LESEHANDLUNG, it->second.schluessel, LH_FOKUS);
    return WinPostMsg(id, WM_LESEHANDLUNG, 0, LH_FOKUS);
}

bool Zugangsstelle::TasteVorlegen(const GehalteneTaste& taste, const Tastenherkunft& herkunft) {
    if (!adapter_) return false;
    const std::uint32_t nummer = ++tastenNummer_;
    vorgelegt_.push_back({nummer, taste});
    adapter_->TasteVorlegen(nummer, {taste.losgelassen, herkunft.keysym, herkunft.code, herkunft.zustand,
                                     herkunft.zeit, herkunft.text, herkunft.tippt});
    return true;
}

void Zugangsstelle::TasteEntschieden(std::uint32_t nummer, bool genommen) {
    for (Vorgelegt& v : vorgelegt_)
        if (v.nummer == nummer) v.entschieden = true, v.genommen = genommen;
    // In their order: a key answered early waits for those before it.
    while (!vorgelegt_.empty() && vorgelegt_.front().entschieden) {
        const Vorgelegt v = vorgelegt_.front();
        vorgelegt_.pop_front();
        // A key answered after the desktop gave the keyboard to another frame (the release of the
        // key that opened it) is no longer that frame's, and must not take the keyboard back.
        const bool verwaist = system_.tastaturGemeldet && v.taste.rahmen != system_.aktiv;
        if (!v.genommen && !verwaist)
            EingabeTaste(system_, v.taste.rahmen, v.taste.vk, v.taste.zeichen, v.taste.losgelassen,
                         v.taste.umschalter);
    }
}

void PlattformLesestueck(HWND hwnd, const Lesestueck& stueck) {
    Fenstersystem* system = SystemFallsGestartet();
    if (system && system->zugang) system->zugang->Beschreiben(hwnd, stueck);
}
