// Tests of starting the help viewer from the clock, with a recording stand-in named view.exe.
//
// This test program lies next to the stand-in, so the clock's start finds it there. Cases that
// need another neighbourhood (no viewer at all, the clock as a process of its own) copy the
// driver uhr_mit_hilfe into a fresh directory, with or without the stand-in beside it.
#include "common/temp_verzeichnis.h"
#include "common/umgebung.h"
#include "common/warten.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/uhr.h"
#include "shell/fenster.h"
#include "shell/hilfeort.h"
#include "shell/layout.h"
#include "shell/programm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Aufnahme {
    pid_t pid = 0;
    std::vector<std::string> argumente;
    std::set<std::string> umgebung;
};

// A directory for the stand-in's records, named to it through ZK_AUFNAHME.
class HilfeStart : public ::testing::Test {
protected:
    void SetUp() override {
        ort = NeuesVerzeichnis("hilfe-start");
        ASSERT_FALSE(ort.empty());
        fs::create_directories(ort / "aufnahme");
        variablen.Setzen("ZK_AUFNAHME", (ort / "aufnahme").string());
    }

    void TearDown() override {
        Freigeben();
        WartenBis([&] { return Anzahl(".ende") >= Anzahl(".start"); });
        // The help threads read the environment that the fixture restores.
        EXPECT_TRUE(WartenBis([] { return LaufendeFaeden() == 0; }));
        fs::remove_all(ort);
    }

    int Anzahl(const std::string& endung) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(ort / "aufnahme")) n += e.path().extension() == endung;
        return n;
    }

    std::vector<Aufnahme> Aufnahmen() const {
        std::vector<Aufnahme> liste;
        for (const auto& e : fs::directory_iterator(ort / "aufnahme")) {
            if (e.path().extension() != ".start") continue;
            Aufnahme a;
            a.pid = std::stoi(e.path().stem().string());
            std::ifstream ein(e.path());
            for (std::string zeile; std::getline(ein, zeile);) {
                if (zeile.starts_with("argv=[")) a.argumente.push_back(zeile.substr(6, zeile.size() - 7));
                if (zeile.starts_with("env=")) a.umgebung.insert(zeile.substr(4));
            }
            liste.push_back(a);
        }
        return liste;
    }

    bool Beendet(pid_t pid) const { return fs::exists(ort / "aufnahme" / (std::to_string(pid) + ".ende")); }
    void Freigeben() const { std::ofstream(ort / "aufnahme" / "frei") << "\n"; }

    fs::path ort;
    UmgebungsWaechter variablen; // restored after TearDown, when every viewer has ended
};

// argv[0] is the program name from the argument block, as a runtime hands it over; the one
// argument is the book's name, split from its blanks.
TEST_F(HilfeStart, BetrachterBekommtGenauDenBuchnamenUndDieUmgebung) {
    variablen.Setzen("ZK_PROBE", "mit Blank = und \xC3\xBC");
    ASSERT_GT(_beginthread(Start, nullptr, HILFE_STAPEL, nullptr), 0);
    ASSERT_TRUE(WartenBis([&] { return Anzahl(".start") == 1; }));
    const Aufnahme a = Aufnahmen().at(0);
    EXPECT_EQ(a.argumente, (std::vector<std::string>{"view.exe", "Zonaklok.INF"}));
    std::set<std::string> eigene;
    for (char** e = environ; *e; ++e) eigene.insert(*e);
    EXPECT_EQ(a.umgebung, eigene) << "the viewer inherits the environment unchanged";
    EXPECT_TRUE(a.umgebung.count("ZK_PROBE=mit Blank = und \xC3\xBC"));
    Freigeben();
    EXPECT_TRUE(WartenBis([&] { return Beendet(a.pid); }));
}

// The clock's window with its decoration, in the screen's pixels, goes into the viewer's
// environment; an inherited value never does, and without a place there is none.
TEST_F(HilfeStart, UhrPlatzInDerUmgebung) {
    variablen.Setzen(kUhrPlatzName, "1,2,3,4");
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(1280, 1024, 2);
    HWND anwendung = 0;
    WinRegisterClass(0, "Probe", WinDefWindowProc, 0, 0);
    const HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, "Probe", "", 0, 0, 0, &anwendung);
    ASSERT_NE(rahmen, 0u);
    WinSetWindowPos(rahmen, HWND_TOP, 100, 50, 208, 128, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    const auto variablenVon = [](const std::string& block) {
        std::set<std::string> liste;
        for (std::size_t i = 0; i < block.size() && block[i]; i = block.find('\0', i) + 1)
            liste.insert(block.c_str() + i);
        return liste;
    };
    const auto platz = [](const std::set<std::string>& liste) {
        std::vector<std::string> werte;
        for (const std::string& v : liste)
            if (v.starts_with(std::string(kUhrPlatzName) + "=")) werte.push_back(v.substr(v.find('=') + 1));
        return werte;
    };
    // Without a window manager the frame's own border counts: the frame itself, doubled.
    EXPECT_EQ(platz(variablenVon(UmgebungMitUhrPlatz(UhrPlatzPacken(rahmen)))),
              (std::vector<std::string>{"200,100,416,256"}));
    // With one, its decoration around the client area.
    HeadlessArbeitsplatz({0, 0, 640, 512}, 1, 2, 10, 3);
    EXPECT_EQ(platz(variablenVon(UmgebungMitUhrPlatz(UhrPlatzPacken(rahmen)))),
              (std::vector<std::string>{"206,102,406,226"}));
    HeadlessArbeitsplatzVergessen();
    const std::set<std::string> ohne = variablenVon(UmgebungMitUhrPlatz(nullptr));
    EXPECT_TRUE(platz(ohne).empty());
    std::set<std::string> eigene;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with(std::string(kUhrPlatzName) + "=")) eigene.insert(*e);
    EXPECT_EQ(ohne, eigene);
    EXPECT_EQ(UhrPlatzPacken(0x4711), nullptr);
    WinDestroyWindow(rahmen);
    WinTerminate(0);
}

// The clock on the headless host, in this process.
class UhrMitHilfe : public HilfeStart {
protected:
    void SetUp() override {
        HilfeStart::SetUp();
        UhrStellen(851682600);
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(1280, 1024, 1);
        LayoutFestlegen(0);
        ASSERT_TRUE(FensterOeffnen());
        ASSERT_TRUE(HeadlessPumpen());
    }
    void TearDown() override {
        FensterSchliessen();
        UhrSystemzeit();
        HilfeStart::TearDown();
    }

    static void UeberDruecken() {
        HWND neuester = 0;
        for (HWND h : HeadlessKinder(hwndAnwendung))
            if (HeadlessInfo(h).id == ID_UEBER) neuester = h;
        HeadlessKlicken(neuester);
    }

    static std::vector<std::uint32_t> Bild() {
        std::vector<std::uint32_t> pixel;
        for (LONG y = 0; y < HeadlessInfo(hwndAnwendung).cy; ++y)
            for (LONG x = 0; x < HeadlessInfo(hwndAnwendung).cx; ++x)
                pixel.push_back(HeadlessPixel(hwndAnwendung, x, y));
        return pixel;
    }
};

TEST_F(UhrMitHilfe, ZweiDrueckeStartenZweiBetrachterUndDieUhrLaeuftWeiter) {
    UeberDruecken();
    ASSERT_TRUE(HeadlessPumpen()) << "the window thread does not wait for the viewer";
    UeberDruecken();
    ASSERT_TRUE(HeadlessPumpen());
    ASSERT_TRUE(WartenBis([&] { return Anzahl(".start") == 2; }));
    const auto aufnahmen = Aufnahmen();
    ASSERT_EQ(aufnahmen.size(), 2u);
    EXPECT_NE(aufnahmen[0].pid, aufnahmen[1].pid);
    for (const Aufnahme& a : aufnahmen) {
        EXPECT_EQ(kill(a.pid, 0), 0) << "both viewers run at the same time";
        EXPECT_FALSE(Beendet(a.pid));
        EXPECT_EQ(a.argumente, (std::vector<std::string>{"view.exe", "Zonaklok.INF"}));
    }
    const auto vorher = Bild();
    ASSERT_TRUE(HeadlessZeitVorruecken(2000));
    EXPECT_NE(Bild(), vorher) << "the time shown advances while the viewers are open";
    EXPECT_EQ(HeadlessKinder(hwndAnwendung).size(), 6u) << "each press adds two buttons";
    Freigeben();
    EXPECT_TRUE(WartenBis([&] { return Anzahl(".ende") == 2; }));
}

TEST_F(UhrMitHilfe, DerRueckgabewertDesBetrachtersAendertNichts) {
    variablen.Setzen("ZK_EXITCODE", "7");
    Freigeben();
    UeberDruecken();
    ASSERT_TRUE(HeadlessPumpen());
    ASSERT_TRUE(WartenBis([&] { return Anzahl(".ende") == 1; }));
    // The help thread has taken the exit status once the process is gone, zombie and all.
    const pid_t betrachter = Aufnahmen().at(0).pid;
    ASSERT_TRUE(WartenBis([&] { return kill(betrachter, 0) != 0; }));
    const auto vorher = Bild();
    EXPECT_TRUE(HeadlessZeitVorruecken(2000));
    EXPECT_NE(Bild(), vorher);
    EXPECT_TRUE(HeadlessInfo(hwndRahmen).sichtbar);
}

// The driver as a process of its own, copied alone or with the stand-in into a fresh directory.
class UhrProzess : public HilfeStart {
protected:
    struct Lauf {
        int status = -1;
        std::chrono::milliseconds dauer{};
        std::string ausgabe;
        std::string fehler; // standard error
    };

    Lauf Ausfuehren(bool mitBetrachter, const std::vector<std::string>& befehle) {
        fs::create_directories(ort / "prog");
        fs::create_directories(ort / "leer");
        fs::copy_file(ZK_UHR_MIT_HILFE, ort / "prog/uhr_mit_hilfe");
        // The drawing module beside it, as beside every program (a window draws).
        fs::copy_file(fs::path(ZK_UHR_MIT_HILFE).parent_path() / "zk_zeichnen.so",
                      ort / "prog/zk_zeichnen.so");
        if (mitBetrachter) fs::copy_file(ZK_AUFZEICHNER, ort / "prog/view.exe");
        const std::string programm = (ort / "prog/uhr_mit_hilfe").string();
        std::vector<std::string> argumente{programm};
        argumente.insert(argumente.end(), befehle.begin(), befehle.end());
        std::vector<char*> argv;
        argv.reserve(argumente.size() + 1);
        for (auto& a : argumente) argv.push_back(a.data());
        argv.push_back(nullptr);
        // PATH holds only an empty directory, so a viewer can come only from beside the program.
        std::vector<std::string> umgebung{"PATH=" + (ort / "leer").string(),
                                          "ZK_AUFNAHME=" + (ort / "aufnahme").string(), "TZ=UTC"};
        std::vector<char*> envp;
        envp.reserve(umgebung.size() + 1);
        for (auto& u : umgebung) envp.push_back(u.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        const std::string ausgabe = (ort / "ausgabe").string();
        const std::string fehlerausgabe = (ort / "fehler").string();
        posix_spawn_file_actions_addopen(&aktionen, 1, ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&aktionen, 2, fehlerausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const auto anfang = std::chrono::steady_clock::now();
        pid_t pid = 0;
        Lauf lauf;
        const int fehler = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&aktionen);
        if (fehler != 0) return lauf;
        int status = 0;
        WartenBis([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        lauf.dauer =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - anfang);
        lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream ein(ausgabe);
        lauf.ausgabe.assign(std::istreambuf_iterator<char>(ein), {});
        std::ifstream fehlerEin(fehlerausgabe);
        lauf.fehler.assign(std::istreambuf_iterator<char>(fehlerEin), {});
        return lauf;
    }
};

TEST_F(UhrProzess, SchliessenWartetNichtAufDenBetrachter) {
    const Lauf lauf = Ausfuehren(true, {"ueber", "warten", "1", "enter"});
    EXPECT_EQ(lauf.status, 0);
    EXPECT_NE(lauf.ausgabe.find("beendet"), std::string::npos) << lauf.ausgabe;
    // The stand-in waits 30 s unless released: the clock ended long before.
    EXPECT_LT(lauf.dauer, 5s);
    const auto aufnahmen = Aufnahmen();
    ASSERT_EQ(aufnahmen.size(), 1u);
    EXPECT_FALSE(Beendet(aufnahmen[0].pid));
    EXPECT_EQ(kill(aufnahmen[0].pid, 0), 0) << "the viewer stays open after the clock has ended";
    EXPECT_EQ(aufnahmen[0].argumente, (std::vector<std::string>{"view.exe", "Zonaklok.INF"}));
}

TEST_F(UhrProzess, OhneBetrachterLaeuftDieUhrUnveraendertWeiter) {
    const Lauf lauf = Ausfuehren(false, {"bild", "ueber", "ticken", "0", "bild", "ticken", "2000", "bild"});
    EXPECT_EQ(lauf.status, 0);
    std::vector<std::string> bilder;
    std::istringstream zeilen(lauf.ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);)
        if (zeile.starts_with("bild ")) bilder.push_back(zeile);
    ASSERT_EQ(bilder.size(), 3u) << lauf.ausgabe;
    EXPECT_EQ(bilder[0], bilder[1]) << "a press that starts nothing changes nothing to be seen";
    EXPECT_NE(bilder[1], bilder[2]) << "and the time goes on";
    EXPECT_NE(lauf.ausgabe.find("rahmen 1\nknoepfe 4\n"), std::string::npos) << lauf.ausgabe;
    EXPECT_EQ(lauf.ausgabe.find("beendet"), std::string::npos);
    EXPECT_EQ(Anzahl(".start"), 0);
}

// A viewer that cannot be started is said in one line: its name and every place looked in.
TEST_F(UhrProzess, OhneBetrachterSagtEineZeileWoGesuchtWurde) {
    const Lauf lauf = Ausfuehren(false, {"ueber", "fehlerzeile", "ticken", "1000"});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const std::string erwartet =
        "zonaklok: cannot start the help viewer view.exe: not found (looked in: " + (ort / "prog").string() +
        ", " + (ort / "leer").string() + ")\n";
    EXPECT_EQ(lauf.fehler, erwartet);
}

} // namespace
