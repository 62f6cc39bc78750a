// The glyph cache: what it gives back is what rendering gives, a damaged or foreign file is
// rendered anew and replaced (a damaged one said once, never drawn), something that is no file
// holds nothing up, and the stored form never reads past its bytes.
#include "common/temp_verzeichnis.h"
#include "common/umgebung.h"
#include "platform/schrift.h"
#include "platform/schriftform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fonts loaded through the cache are held against one rendered where no cache can be reached. The
// fixture points XDG_CACHE_HOME at a fresh directory, so the first SchriftLaden of a scale writes
// Datei(skala) and the next one can read it; the tests spoil that file in between through Inhalt
// and Schreiben. The last test leaves the file out and feeds damaged bytes from SchriftAblegen
// straight to SchriftEntnehmen.
void ErwarteGleich(const Schrift& a, const Schrift& b) {
    EXPECT_EQ(a.aufstieg, b.aufstieg);
    EXPECT_EQ(a.abstieg, b.abstieg);
    EXPECT_EQ(a.pixel, b.pixel);
    EXPECT_EQ(a.datei, b.datei);
    for (int z = 0; z < 256; ++z) {
        const Glyphe& x = a.glyphen[z];
        const Glyphe& y = b.glyphen[z];
        EXPECT_TRUE(x.links == y.links && x.oben == y.oben && x.breite == y.breite && x.hoehe == y.hoehe &&
                    x.vorschub == y.vorschub && x.versatz == y.versatz)
            << "glyph " << z;
    }
    EXPECT_EQ(a.deckung, b.deckung);
}

// A file that cannot be opened yields an empty vector, which the callers' size checks and
// comparisons then report.
std::vector<char> Inhalt(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

void Schreiben(const fs::path& datei, const std::vector<char>& inhalt) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next SchriftLaden opens it.
    std::ofstream(datei, std::ios::binary | std::ios::trunc)
        .write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

// The font rendered without a cache: the oracle.
Schrift Gerendert(int skala) {
    UmgebungsWaechter ohne;
    ohne.Entfernen("XDG_CACHE_HOME");
    // HOME is the fallback once XDG_CACHE_HOME is gone. Left as it was, it could lead to glyphs
    // cached earlier, and the oracle would then come from a cache. The guard is local because
    // callers expect the fixture's XDG_CACHE_HOME to hold again after the return.
    ohne.Setzen("HOME", "kein/absoluter/ort");
    Schrift schrift;
    EXPECT_EQ(SchriftLaden(schrift, skala), "");
    return schrift;
}

class Schriftcache : public ::testing::Test {
protected:
    void SetUp() override {
        wurzel = NeuesVerzeichnis("zk-glyphen");
        // A fatal failure here keeps the test body from running without a directory of its own.
        ASSERT_FALSE(wurzel.empty());
        umgebung.Setzen("XDG_CACHE_HOME", wurzel.string());
    }
    void TearDown() override { fs::remove_all(wurzel); }

    fs::path Datei(int skala) const {
        return wurzel / "zonaklok" /
               ("glyphen-" + std::to_string(kSchriftPixel) + "-" + std::to_string(skala));
    }

    fs::path wurzel;
    UmgebungsWaechter umgebung;
};

TEST_F(Schriftcache, GibtInJederSkalaDieGerendertenGlyphenWieder) {
    for (int skala = 1; skala <= 4; ++skala) {
        SCOPED_TRACE(skala);
        const Schrift orakel = Gerendert(skala);
        Schrift erste, zweite;
        ASSERT_EQ(SchriftLaden(erste, skala), "");
        ASSERT_TRUE(fs::is_regular_file(Datei(skala))) << "the first load keeps its glyphs";
        EXPECT_EQ(fs::status(Datei(skala)).permissions() & fs::perms::others_all, fs::perms::none);
        ASSERT_EQ(SchriftLaden(zweite, skala), "");
        // If just the comparison of the second load fails, rendering is right and the trip through
        // the file lost something.
        ErwarteGleich(erste, orakel);
        ErwarteGleich(zweite, orakel);
    }
}

// The checksum over a changed file, as the program writes it after its bytes.
void PruefsummeErneuern(std::vector<char>& d) {
    const std::uint64_t summe = Pruefsumme(reinterpret_cast<const std::uint8_t*>(d.data()), d.size() - 8);
    std::memcpy(d.data() + d.size() - 8, &summe, 8);
}

TEST_F(Schriftcache, DieZweiteLadungKommtAusDerDatei) {
    Schrift schrift;
    ASSERT_EQ(SchriftLaden(schrift, 1), "");
    // A coverage byte changed to another non-zero value, with the checksum made anew, is a whole
    // file: the next load shows the change, so it read the file and did not render.
    std::vector<char> inhalt = Inhalt(Datei(1));
    auto stelle = std::find_if(inhalt.rbegin() + 8, inhalt.rend(), [](char c) { return c != 0 && c != 1; });
    ASSERT_NE(stelle, inhalt.rend());
    *stelle = 1;
    PruefsummeErneuern(inhalt);
    Schreiben(Datei(1), inhalt);
    Schrift gelesen;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(SchriftLaden(gelesen, 1), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(gelesen.deckung, schrift.deckung);
}

TEST_F(Schriftcache, VerdorbeneDateiWirdNeuGerendertUndErsetzt) {
    const Schrift orakel = Gerendert(2);
    Schrift schrift;
    ASSERT_EQ(SchriftLaden(schrift, 2), "");
    const std::vector<char> heil = Inhalt(Datei(2));
    std::vector<std::uint8_t> form;
    SchriftAblegen(orakel, form);
    ASSERT_GT(heil.size(), form.size() + 8);
    // The file: the key, ending in the font file's and the drawing module's identity (five 64-bit
    // numbers each: device, inode, size, seconds, nanoseconds), the stored form, the checksum.
    const std::size_t schluessel = heil.size() - 8 - form.size();
    const std::size_t glyphen = schluessel + 12;
    const std::size_t deckung = glyphen + sizeof orakel.glyphen + 4;
    const std::string gemeldet =
        "the glyph cache " + Datei(2).string() + " is damaged; its glyphs are rendered anew\n";
    const struct {
        const char* was;
        std::function<void(std::vector<char>&)> verderben;
        bool beschaedigt; // said, as damage; else a file of something else, replaced without a word
    } faelle[] = {
        {"empty", [](std::vector<char>& d) { d.clear(); }, true},
        {"cut in the key", [](std::vector<char>& d) { d.resize(10); }, true},
        {"cut in half", [](std::vector<char>& d) { d.resize(d.size() / 2); }, true},
        {"one byte short", [](std::vector<char>& d) { d.pop_back(); }, true},
        {"one byte more", [](std::vector<char>& d) { d.push_back(7); }, true},
        {"no cache at all", [](std::vector<char>& d) { d.assign(100, 'x'); }, true},
        {"a coverage byte changed", [=](std::vector<char>& d) { d[deckung + 40] ^= 0x10; }, true},
        {"a glyph moved within the coverage",
         [=](std::vector<char>& d) { d[glyphen + std::size_t{16} * 'b' + 12] ^= 0x01; }, true},
        {"the checksum changed", [](std::vector<char>& d) { d.back() ^= 0x01; }, true},
        {"a key byte changed", [=](std::vector<char>& d) { d[schluessel - 80 + 8] ^= 0x01; }, true},
        {"an older form of the cache", [](std::vector<char>& d) { d[16] = '1'; }, false},
        {"another font file",
         [=](std::vector<char>& d) {
             d[schluessel - 80 + 8] ^= 0x01;
             PruefsummeErneuern(d);
         },
         false},
        {"another drawing module",
         [=](std::vector<char>& d) {
             d[schluessel - 40 + 24] ^= 0x01;
             PruefsummeErneuern(d);
         },
         false},
        {"every glyph far past the coverage, summed anew",
         [=](std::vector<char>& d) {
             for (std::size_t i = 0; i < 256; ++i) std::memset(&d[glyphen + 16 * i + 12], 0x7F, 4);
             PruefsummeErneuern(d);
         },
         true},
        {"a zero run of length zero, summed anew",
         [=](std::vector<char>& d) {
             for (std::size_t i = deckung; i + 1 < d.size(); ++i)
                 if (d[i] == 0) {
                     d[i + 1] = 0;
                     break;
                 }
             PruefsummeErneuern(d);
         },
         true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        std::vector<char> verdorben = heil;
        fall.verderben(verdorben);
        Schreiben(Datei(2), verdorben);
        Schrift geladen;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(SchriftLaden(geladen, 2), "");
        const std::string gesagt = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(gesagt.empty() ? "" : gesagt.substr(gesagt.find(' ') + 1), fall.beschaedigt ? gemeldet : "")
            << gesagt;
        ErwarteGleich(geladen, orakel);
        EXPECT_EQ(Inhalt(Datei(2)), heil) << "the spoilt file is replaced by a good one";
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(SchriftLaden(geladen, 2), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once";
    }
}

// A FIFO (or a directory) where the file belongs holds nothing up: it is no cache, the glyphs are
// rendered. Were the open to wait for a writer, the watch would come after ten seconds to free it.
TEST_F(Schriftcache, KeineDateiHaeltNichtsAuf) {
    const Schrift orakel = Gerendert(1);
    fs::create_directories(Datei(1).parent_path());
    ASSERT_EQ(mkfifo(Datei(1).c_str(), 0600), 0);
    std::mutex m;
    std::condition_variable fertig;
    bool geladen = false;
    std::thread wache([&] {
        std::unique_lock<std::mutex> sperre(m);
        if (fertig.wait_for(sperre, std::chrono::seconds(10), [&] { return geladen; })) return;
        close(open(Datei(1).c_str(), O_WRONLY | O_NONBLOCK)); // a writer lets a waiting open go on
    });
    const auto anfang = std::chrono::steady_clock::now();
    Schrift schrift;
    const std::string fehler = SchriftLaden(schrift, 1);
    const auto dauer = std::chrono::steady_clock::now() - anfang;
    {
        std::lock_guard<std::mutex> sperre(m);
        geladen = true;
    }
    fertig.notify_one();
    wache.join();
    EXPECT_EQ(fehler, "");
    EXPECT_LT(dauer, std::chrono::seconds(10)) << "the load waited on the FIFO";
    ErwarteGleich(schrift, orakel);
}

TEST_F(Schriftcache, OhneSchreibbarenOrtWirdGerendert) {
    const Schrift orakel = Gerendert(1);
    // Nothing can be created below a regular file, whatever rights the test runs with; a directory
    // made read-only would not stop root.
    const fs::path keinVerzeichnis = wurzel / "eine-datei";
    Schreiben(keinVerzeichnis, {'x'});
    umgebung.Setzen("XDG_CACHE_HOME", keinVerzeichnis.string());
    Schrift schrift;
    ASSERT_EQ(SchriftLaden(schrift, 1), "");
    ErwarteGleich(schrift, orakel);
    EXPECT_EQ(Inhalt(keinVerzeichnis), std::vector<char>{'x'});
}

TEST_F(Schriftcache, NurDieFamilieAnIhremBekanntenOrtWirdGehalten) {
    Schrift schrift;
    ASSERT_EQ(SchriftLaden(schrift, 1, "DejaVu Sans"), "");
    // Looking for the directory instead of Datei(1) also catches a file kept under another name.
    EXPECT_FALSE(fs::exists(wurzel / "zonaklok"))
        << "a face fontconfig chose may change with its configuration";
}

// Random damage to a stored font: never a read past the bytes (the sanitizer build watches), and
// whatever is accepted keeps every glyph inside its coverage.
TEST(Schriftform, ZufaelligeSchaedenWerdenAbgewiesenOderSindStimmig) {
    const Schrift schrift = Gerendert(3);
    std::vector<std::uint8_t> heil;
    SchriftAblegen(schrift, heil);
    {
        const std::uint8_t* p = heil.data();
        Schrift zurueck;
        ASSERT_TRUE(SchriftEntnehmen(p, heil.data() + heil.size(), zurueck));
        EXPECT_EQ(p, heil.data() + heil.size());
        // The stored form does not carry the font's path, so it is copied over before the
        // comparison, which includes it.
        zurueck.datei = schrift.datei;
        ErwarteGleich(zurueck, schrift);
    }
    // The fixed seed repeats the same damage in every run, so a failure can be reproduced.
    std::mt19937 zufall(1996);
    for (int versuch = 0; versuch < 3000; ++versuch) {
        std::vector<std::uint8_t> daten = heil;
        const int schaeden = 1 + static_cast<int>(zufall() % 4);
        for (int i = 0; i < schaeden; ++i) {
            // Mostly the head and the records, where the lengths and places lie.
            const std::size_t bereich = zufall() % 2 ? 12 + sizeof schrift.glyphen + 4 : daten.size();
            daten[zufall() % bereich] = static_cast<std::uint8_t>(zufall());
        }
        // The new length is 0 to size - 1, so the cut removes at least one byte and may leave
        // none.
        if (zufall() % 4 == 0) daten.resize(zufall() % daten.size());
        const std::uint8_t* p = daten.data();
        Schrift gelesen;
        // Rejection is a good outcome. So is acceptance, since a random byte may equal the one it
        // replaces or change a value harmlessly; then the checks below apply.
        if (!SchriftEntnehmen(p, daten.data() + daten.size(), gelesen)) continue;
        ASSERT_LE(p, daten.data() + daten.size());
        for (const Glyphe& g : gelesen.glyphen) {
            const std::size_t flaeche = std::size_t{g.breite} * g.hoehe;
            // With 100 bytes of coverage, a glyph of 5 x 8 = 40 may start at 60 at the latest. A
            // glyph without area reads nothing, so its offset does not matter.
            ASSERT_TRUE(flaeche == 0 || g.versatz + flaeche <= gelesen.deckung.size());
        }
    }
}

} // namespace
