// A year of refreshes on the headless window: every second of a few chosen days, every minute of
// the rest. The heap is not touched, the memory does not grow, the display always shows what the
// independent oracle expects for the moment, and a full repaint leaves the same pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "basis/textkatalog.h"
#include "common/speicherzaehler.h"
#include "common/tariforakel.h"
#include "shell/fenster.h"
#include "tarif/tariftext.h"
#include "uhrfenster.h"

namespace {

// Resident memory of the process in KiB.
long RssKib() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0) return std::stol(zeile.substr(6));
    return -1;
}

// Whether the display's record and texts are those the oracle expects.
bool WieErwartet(const orakel::Berlin::Erwartung& e) {
    if (v.tagart != e.tag->tagart || v.tarifzeit != e.tarifzeit) return false;
    if (std::string_view(v.datum) != e.tag->datum || std::string_view(v.wotag) != e.tag->wotag) return false;
    if (std::string_view(LetzteAnzeige().texte.tagArtText) != KatalogTextSicht(e.tag->tagArtTextId))
        return false;
    for (std::uint32_t k = 0; k < kTarifzeilen; ++k)
        if (std::string_view(LetzteAnzeige().texte.tarifZeilen[k]) != TarifText(v.tarifzeit, k)) return false;
    return true;
}

// Days with every second: the spring and the autumn change of the clocks.
bool Sekundentag(const std::tm& tag) {
    const int m = tag.tm_mon + 1, d = tag.tm_mday;
    return (m == 3 && d == 31) || (m == 10 && d == 27);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make drawing some ten times slower: two weeks with the spring change and Easter,
// every second only in the first hours of the change day. Their allocator keeps freed memory in
// quarantine, so the resident size says nothing about growth there.
constexpr int ersterTag = 31 + 29 + 24;
constexpr int tage = 14;
constexpr int sekundenStunden = 4;
constexpr bool rssMessen = false;
#else
constexpr int ersterTag = 0;
constexpr int tage = 366;
constexpr int sekundenStunden = 24;
constexpr bool rssMessen = true;
#endif

TEST(Dauerlauf, EinJahrAuffrischungen) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t anfang = Lokal(1996, 1, 1 + ersterTag);
    Uhrfenster fenster(1024, anfang);
    ASSERT_TRUE(HeadlessZeitVorruecken(ZEITGEBER_MS)); // warm up: zone file, glyphs, catalogue
    const long rssVorher = RssKib();

    orakel::Berlin berlin;
    long auffrischungen = 0, neuGemalt = 0, abweichungen = 0, allokationen = 0;
    std::uint8_t letzteTarifzeit = 0;
    for (int i = ersterTag; i < ersterTag + tage; ++i) {
        const std::time_t tagesbeginn = Lokal(1996, 1, 1 + i);
        const std::time_t tagesende = Lokal(1996, 1, 2 + i);
        std::tm tag{};
        localtime_r(&tagesbeginn, &tag);
        const std::time_t sekundenEnde =
            Sekundentag(tag) ? tagesbeginn + sekundenStunden * 3600L : tagesbeginn;
        for (std::time_t t = tagesbeginn; t < tagesende; t += t < sekundenEnde ? 1 : 60) {
            const bool sekundenweise = t < sekundenEnde;
            UhrStellen(t);
            SpeicherZaehlen(true);
            ASSERT_TRUE(HeadlessZeitVorruecken(ZEITGEBER_MS));
            SpeicherZaehlen(false);
            allokationen += SpeicherAnforderungen();
            ++auffrischungen;

            if (!WieErwartet(berlin.Fuer(std::chrono::sys_seconds{std::chrono::seconds{t}}))) {
                ++abweichungen;
                ADD_FAILURE() << "display differs from the oracle at " << t;
            }

            // Where the period changes (on every second-day, and on every seventh day), a full
            // repaint at the same moment must draw the same pixels as the refresh did.
            const bool wechsel = v.tarifzeit != letzteTarifzeit;
            letzteTarifzeit = v.tarifzeit;
            if (wechsel && (sekundenweise || i % 7 == 0)) {
                const std::vector<std::uint32_t> aufgefrischt = Uhrfenster::Pixel();
                WinInvalidateRect(hwndAnwendung, nullptr, TRUE);
                ASSERT_TRUE(HeadlessPumpen());
                ++neuGemalt;
                if (Uhrfenster::Pixel() != aufgefrischt) ADD_FAILURE() << "trace left at " << t;
            }
        }
    }
    const long rssNachher = RssKib();
    EXPECT_EQ(allokationen, 0);
    EXPECT_EQ(abweichungen, 0);
    if (rssMessen) {
        EXPECT_LT(rssNachher - rssVorher, 1024) << "resident memory grew from " << rssVorher << " KiB";
    }
    std::printf("%ld refreshes over %d days, %ld full repaints compared; RSS %ld -> %ld KiB\n",
                auffrischungen, tage, neuGemalt, rssVorher, rssNachher);
}

} // namespace
