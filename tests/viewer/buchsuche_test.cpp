// Tests of finding a book: the order of the places, BOOKSHELF, names with blanks, and reading.
#include "common/deutsch.h"
#include "common/temp_verzeichnis.h"
#include "viewer/buch.h"
#include "viewer/buchsuche.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Pfade = std::vector<std::string>;

// The data directory relative to the viewer is named without its "..", as a user would write it.
TEST(BuchKandidaten, Reihenfolge) {
    // The order is the viewer's directory, the data directory, the fixed directory, then the
    // shelf. The shelf is split at ':' and at ';', empty pieces are dropped, and "/b/" does not
    // lead to a doubled slash.
    const Suchorte orte{"/opt/zk/libexec/zonaklok", "../../share/zonaklok", "/usr/share/zonaklok",
                        "/a:;/b/;:/c d;"};
    EXPECT_EQ(BuchKandidaten("Zonaklok.INF", orte),
              (Pfade{"/opt/zk/libexec/zonaklok/Zonaklok.INF", "/opt/zk/share/zonaklok/Zonaklok.INF",
                     "/usr/share/zonaklok/Zonaklok.INF", "/a/Zonaklok.INF", "/b/Zonaklok.INF",
                     "/c d/Zonaklok.INF"}));
    // Single dots and the closing slash are resolved too, and an empty fixed directory or shelf
    // adds no candidate.
    EXPECT_EQ(BuchKandidaten("B", Suchorte{"/opt/zk/bin", "./../share/./zk/", "", ""}),
              (Pfade{"/opt/zk/bin/B", "/opt/zk/share/zk/B"}));
}

TEST(BuchKandidaten, EinPfadIstNurErSelbst) {
    // A slash in the name makes it a path. It is returned as written, even with its "./", and none
    // of the places is tried.
    const Suchorte orte{"/x", "d", "/y", "/z"};
    EXPECT_EQ(BuchKandidaten("./Zonaklok.INF", orte), (Pfade{"./Zonaklok.INF"}));
    EXPECT_EQ(BuchKandidaten("/tmp/B.INF", orte), (Pfade{"/tmp/B.INF"}));
}

TEST(BuchKandidaten, OhneProgrammverzeichnisUndRegal) {
    // A relative data directory means nothing without the viewer's directory, so "../d" is left
    // out while "/abs" stays.
    EXPECT_EQ(BuchKandidaten("B", Suchorte{"", "../d", "/abs", ""}), (Pfade{"/abs/B"}));
    // The root gives "/B", not "//B", and a shelf of separators alone holds no places.
    EXPECT_EQ(BuchKandidaten("B", Suchorte{"/", "", "", ":;"}), (Pfade{"/B"}));
}

// Only a viewer where an installation puts it uses the data directory; one in a build tree not.
TEST(Installiert, NurAmOrtDerInstallation) {
    // A relative place must match whole components at the end of the directory, whatever stands
    // before it: "/usr/mylibexec/zonaklok" ends in the same letters but is refused. A closing
    // slash does no harm, and an empty directory or place never matches.
    for (const auto& [verzeichnis, ort, ja] : std::vector<std::tuple<const char*, const char*, bool>>{
             {"/usr/libexec/zonaklok", "libexec/zonaklok", true},
             {"/opt/zk/libexec/zonaklok/", "libexec/zonaklok", true},
             {"/tmp/ziel/usr/local/libexec/zonaklok", "libexec/zonaklok", true},
             {"/usr/lib/x86_64-linux-gnu/zonaklok", "/usr/lib/x86_64-linux-gnu/zonaklok", true},
             {"/tmp/x/build", "libexec/zonaklok", false},
             {"/work/zonaklok", "libexec/zonaklok", false},
             {"/usr/mylibexec/zonaklok", "libexec/zonaklok", false},
             {"", "libexec/zonaklok", false},
             {"/usr/libexec/zonaklok", "", false},
         })
        EXPECT_EQ(Installiert(verzeichnis, ort), ja) << verzeichnis << " " << ort;
}

TEST(NameBereinigen, BlanksUndTabsRingsum) {
    EXPECT_EQ(NameBereinigen(" Zonaklok.INF "), "Zonaklok.INF");
    // Blanks inside the name belong to it and stay.
    EXPECT_EQ(NameBereinigen("\t a b \t"), "a b");
    EXPECT_EQ(NameBereinigen("   "), "");
    EXPECT_EQ(NameBereinigen(""), "");
}

// A directory tree of its own per test, removed afterwards.
class Verzeichnisse : public ::testing::Test {
protected:
    // With an empty wurzel the paths below would be relative to the working directory, so the
    // assertion leaves SetUp before anything is created; googletest then skips the test body.
    void SetUp() override {
        wurzel = NeuesVerzeichnis("buchsuche");
        ASSERT_FALSE(wurzel.empty());
        fs::create_directories(wurzel / "libexec/zonaklok"); // where the viewer lies
    }
    void TearDown() override { fs::remove_all(wurzel); }

    // Writes a file below wurzel, creating its directories and replacing an earlier file of that
    // name. The stream is a temporary, so the file is closed before the path is returned and can
    // be read at once. relativ must not begin with a slash, or the path would leave wurzel.
    std::string Datei(const std::string& relativ, const std::string& inhalt) {
        const fs::path pfad = wurzel / relativ;
        fs::create_directories(pfad.parent_path());
        std::ofstream(pfad, std::ios::binary) << inhalt;
        return pfad.string();
    }

    // Five places in search order: beside the viewer, share, fest, regal1, regal2. Only the first
    // exists from the start; the others appear when a test puts a file there.
    Suchorte Orte() const {
        return {(wurzel / "libexec/zonaklok").string(), "../../share/zonaklok", (wurzel / "fest").string(),
                (wurzel / "regal1").string() + ":" + (wurzel / "regal2").string()};
    }

    fs::path wurzel;
};

TEST_F(Verzeichnisse, DerErsteOrtMitDemBuchGewinnt) {
    // The files are added from the last place to the first, so each new one must win over all
    // those already there.
    const std::string regal2 = Datei("regal2/B.INF", "@titel Regal 2\n");
    EXPECT_EQ(BuchFinden("B.INF", Orte()), regal2);
    const std::string regal1 = Datei("regal1/B.INF", "@titel Regal 1\n");
    EXPECT_EQ(BuchFinden("B.INF", Orte()), regal1);
    const std::string fest = Datei("fest/B.INF", "@titel fest\n");
    EXPECT_EQ(BuchFinden("B.INF", Orte()), fest);
    const std::string daten = Datei("share/zonaklok/B.INF", "@titel Daten\n");
    // The data directory is given relative to the viewer's, so the two paths are compared in
    // resolved form and not as text.
    EXPECT_EQ(fs::canonical(BuchFinden("B.INF", Orte())), fs::canonical(daten));
    const std::string nebenan = Datei("libexec/zonaklok/B.INF", "@titel nebenan\n");
    EXPECT_EQ(BuchFinden("B.INF", Orte()), nebenan);
}

TEST_F(Verzeichnisse, EinVerzeichnisMitDemNamenZaehltNicht) {
    // A directory of that name in the first place is passed over and the search goes on; if no
    // place has the book, the result is empty.
    fs::create_directories(wurzel / "libexec/zonaklok/B.INF");
    const std::string regal1 = Datei("regal1/B.INF", "@titel Regal 1\n");
    EXPECT_EQ(BuchFinden("B.INF", Orte()), regal1);
    EXPECT_EQ(BuchFinden("C.INF", Orte()), "");
}

TEST_F(Verzeichnisse, LadenSagtWasFehlt) {
    Buch buch;
    const Laden fehlt = BuchLaden("C.INF", Orte(), buch);
    EXPECT_FALSE(fehlt.gelungen);
    EXPECT_EQ(fehlt.gesucht.size(), 10u) << "C.en.INF, then C.INF, in five places";
    EXPECT_NE(fehlt.fehler.find("cannot find the book C.INF (looked in: " + fehlt.gesucht[0]),
              std::string::npos)
        << fehlt.fehler;
    EXPECT_NE(fehlt.fehler.find(fehlt.gesucht[7] + " and 2 more places)"), std::string::npos)
        << "the first eight places, then how many more";

    fs::create_directories(wurzel / "ordner");
    // A path is not searched for, so here the directory itself is opened and the system's reason
    // is reported.
    const Laden ordner = BuchLaden((wurzel / "ordner").string(), Orte(), buch);
    EXPECT_NE(ordner.fehler.find("cannot read " + (wurzel / "ordner").string() + ": Is a directory"),
              std::string::npos)
        << ordner.fehler;

    // The length of 8 keeps the closing NUL in the file.
    const std::string binaer = Datei("regal1/C.INF", std::string("\x7F"
                                                                 "ELF\x02\x01\x01\x00",
                                                                 8));
    // pfad names the file found even though it could not be read as a book, so the message can
    // point to it.
    const Laden kaputt = BuchLaden("C.INF", Orte(), buch);
    EXPECT_EQ(kaputt.pfad, binaer);
    EXPECT_EQ(kaputt.fehler, binaer + " is not a book: line 1: not UTF-8 text (the file may be binary)");

    // Replaces the broken file under the same name; the next load reads the disk again and
    // succeeds.
    Datei("regal1/C.INF", "@titel Gut\nText\n");
    const Laden gelungen = BuchLaden("C.INF", Orte(), buch);
    EXPECT_TRUE(gelungen.gelungen) << gelungen.fehler;
    EXPECT_EQ(buch.titel, "Gut");
}

TEST_F(Verzeichnisse, GrosseDateiWirdNichtGanzGelesen) {
    // DateiLesen succeeds on a file three times the limit but stops soon after passing it. What it
    // returns must still be larger than the limit, because that is how the reader of the book
    // recognises a file that is too large.
    const std::string gross = Datei("gross.INF", std::string(kBuchHoechstgroesse * 3, 'a'));
    std::string inhalt, fehler;
    ASSERT_TRUE(DateiLesen(gross, inhalt, fehler));
    EXPECT_GT(inhalt.size(), kBuchHoechstgroesse);
    EXPECT_LT(inhalt.size(), kBuchHoechstgroesse * 2);
    Buch buch;
    EXPECT_NE(BuchLaden(gross, Orte(), buch).fehler.find("larger than"), std::string::npos);
}

// In English (gettext's untranslated texts) the English book is looked for in every place first,
// then the German one; in German the German one alone.
TEST_F(Verzeichnisse, EnglischesBuchZuerstUeberall) {
    const std::string deutsch = Datei("libexec/zonaklok/B.INF", "@titel Deutsch\n");
    Buch buch;
    EXPECT_TRUE(BuchLaden("B.INF", Orte(), buch).gelungen);
    EXPECT_EQ(buch.titel, "Deutsch") << "no English book: the German one";
    // The English book lies in the very last place and the German one in the first, so this tells
    // whether the language or the place goes first.
    const std::string englisch = Datei("regal2/B.en.INF", "@titel English\n");
    const Laden laden = BuchLaden("B.INF", Orte(), buch);
    EXPECT_EQ(laden.pfad, englisch);
    EXPECT_EQ(buch.titel, "English")
        << "the English book on the shelf before the German one beside the viewer";
    ASSERT_EQ(laden.gesucht.size(), 10u);
    EXPECT_EQ(laden.gesucht[0], (wurzel / "libexec/zonaklok/B.en.INF").string());
    // Entries 0 to 4 are the English name in the five places, 5 to 9 the German name in the same
    // order.
    EXPECT_EQ(laden.gesucht[5], deutsch);
    {
        // While this object exists the texts are German, and BuchLaden looks for the plain name
        // alone, though B.en.INF still lies in regal2.
        const Deutsch deutschesBuch;
        const Laden inDeutsch = BuchLaden("B.INF", Orte(), buch);
        EXPECT_TRUE(inDeutsch.gelungen);
        EXPECT_EQ(buch.titel, "Deutsch");
        EXPECT_EQ(inDeutsch.gesucht.size(), 5u) << "no English name looked for";
    }
    // A path is the book asked for, in any language.
    EXPECT_TRUE(BuchLaden(deutsch, Orte(), buch).gelungen);
    EXPECT_EQ(buch.titel, "Deutsch");
}

// Only a regular file is a book: a FIFO is refused at once instead of waiting for a writer.
TEST_F(Verzeichnisse, NurGewoehnlicheDateienSindBuecher) {
    const std::string fifo = (wurzel / "regal1/B.INF").string();
    // mkfifo creates no directories, so regal1 must exist first.
    fs::create_directories(wurzel / "regal1");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string spaeter = Datei("regal2/B.INF", "@titel Regal 2\n");
    std::string inhalt, fehler;
    // Opening a FIFO for reading can block until a writer comes, and /dev/zero has no end, so the
    // kind of file has to be checked before any content is read.
    for (const std::string& pfad : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
        EXPECT_FALSE(DateiLesen(pfad, inhalt, fehler)) << pfad;
        EXPECT_EQ(fehler, "not a regular file") << pfad;
    }
    Buch buch;
    // Unlike a directory, a FIFO of the right name ends the search: the load fails there, although
    // regal2 holds a good book.
    const Laden laden = BuchLaden("B.INF", Orte(), buch);
    EXPECT_FALSE(laden.gelungen);
    EXPECT_EQ(laden.fehler, "cannot read " + fifo + ": not a regular file");
    fs::remove(fifo);
    EXPECT_TRUE(BuchLaden("B.INF", Orte(), buch).gelungen);
    // gesucht lists all the places that come into question, not just those up to the hit, so it is
    // the same for the failed and the successful load.
    EXPECT_EQ(laden.gesucht, BuchLaden("B.INF", Orte(), buch).gesucht);
    EXPECT_EQ(BuchLaden("B.INF", Orte(), buch).pfad, spaeter);
}

} // namespace
