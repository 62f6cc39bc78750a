// Starting programs with DosExecPgm (argument vector, environment, waiting, failures, where a
// program is looked up) and threads with _beginthread.
#include "common/umgebung.h"
#include "common/warten.h"
#include "platform/kern.h"
#include "platform/pm.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The helper lies beside this test program; the lookup finds it there by its bare name.
constexpr const char* kHilfe = "zk_hilfsprogramm";

// Each test starts the helper, and the helper's output file carries the result back: the guard
// member sets ZK_HILFE_AUSGABE in this process, a child inherits it and writes there, and
// Ausgabe() reads the file afterwards.
class ProgrammTest : public ::testing::Test {
protected:
    std::vector<std::string> Ausgabe() const {
        std::ifstream datei(ausgabe_);
        std::vector<std::string> zeilen;
        for (std::string zeile; std::getline(datei, zeile);) zeilen.push_back(zeile);
        return zeilen;
    }
    // The name selects the program to run, while argv comes from the block, so the two may differ.
    // The null environment lets the child inherit this process's variables.
    APIRET Starten(const std::string& block, const char* name = kHilfe) {
        return DosExecPgm(fehlname, sizeof fehlname, EXEC_SYNC, block.c_str(), nullptr, &ergebnis, name);
    }
    // All tests of one process share this path, so a leftover file could pass for the next test's
    // output.
    void TearDown() override { std::remove(ausgabe_.c_str()); }

    // Must stay declared before ausgabeVariable, whose initializer reads it.
    const std::string ausgabe_ = ::testing::TempDir() + "zk_hilfe_" + std::to_string(getpid());
    UmgebungsWaechter ausgabeVariable{"ZK_HILFE_AUSGABE", ausgabe_};
    // Starts non-empty so that an empty string after a successful start shows the call cleared it.
    char fehlname[128] = "unverändert";
    RESULTCODES ergebnis{99, 99};
};

// The block: program name, NUL, argument string, NUL, NUL.
std::string Block(const std::string& name, const std::string& argumente) {
    // The NULs are built by count because a "\0" literal would append nothing. Block("prog", "")
    // gives "prog" and three NULs.
    return name + std::string(1, '\0') + argumente + std::string(2, '\0');
}

TEST_F(ProgrammTest, ArgumenttextWirdAnBlanksGeteilt) {
    struct Fall {
        std::string name, argumente;
        // The expected argv, without the GRUSS line. The literals with \xFC are split because the
        // b and e of "ber" would otherwise be read as further hex digits.
        std::vector<std::string> argv;
    } faelle[] = {
        {"view.exe ", " Zonaklok.INF ", {"view.exe", "Zonaklok.INF"}},
        {"prog", "eins  zwei\tdrei", {"prog", "eins", "zwei", "drei"}},
        {"prog", "", {"prog"}},
        {"prog", "   ", {"prog"}},
        {"prog",
         "\xFC"
         "ber M\xE4rz",
         {"prog",
          "\xFC"
          "ber",
          "M\xE4rz"}},
    };
    for (const Fall& f : faelle) {
        ASSERT_EQ(Starten(Block(f.name, f.argumente)), NO_ERROR) << fehlname;
        std::vector<std::string> zeilen = Ausgabe();
        ASSERT_FALSE(zeilen.empty());
        EXPECT_EQ(std::vector<std::string>(zeilen.begin() + 1, zeilen.end()), f.argv)
            << "arguments \"" << f.argumente << "\"";
    }
    EXPECT_STREQ(fehlname, "");
}

TEST_F(ProgrammTest, UmgebungWirdGeerbtOderVorgegeben) {
    UmgebungsWaechter gruss{"ZK_HILFE_GRUSS", "hallo welt"};
    ASSERT_EQ(Starten(Block("prog", "")), NO_ERROR);
    EXPECT_EQ(Ausgabe().at(0), "GRUSS=hallo welt");

    // The helper writes only if its own environment names the file, so this block has to repeat
    // ZK_HILFE_AUSGABE.
    const std::string umgebung =
        "ZK_HILFE_AUSGABE=" + ausgabe_ + std::string(1, '\0') + "ZK_HILFE_GRUSS=eigen" + std::string(2, '\0');
    const std::string block = Block("prog", "");
    ASSERT_EQ(DosExecPgm(fehlname, 128, EXEC_SYNC, block.c_str(), umgebung.c_str(), &ergebnis, kHilfe),
              NO_ERROR);
    EXPECT_EQ(Ausgabe().at(0), "GRUSS=eigen");
}

TEST_F(ProgrammTest, SynchronerStartWartetAufDasEndeUndSeinenRueckgabewert) {
    // The helper sleeps before it writes, so a call that returned early would find neither the
    // output nor the 300 ms elapsed.
    UmgebungsWaechter schlaf{"ZK_HILFE_SCHLAF", "300"};
    UmgebungsWaechter ende{"ZK_HILFE_ENDE", "7"};
    auto beginn = std::chrono::steady_clock::now();
    ASSERT_EQ(Starten(Block("prog", "fertig")), NO_ERROR);
    EXPECT_GE(std::chrono::steady_clock::now() - beginn, std::chrono::milliseconds(300));
    EXPECT_EQ(Ausgabe().back(), "fertig") << "the output is complete when the call returns";
    EXPECT_EQ(ergebnis.codeTerminate, TC_EXIT);
    EXPECT_EQ(ergebnis.codeResult, 7u);
}

TEST_F(ProgrammTest, FehlendesProgrammScheitertMitSeinemNamen) {
    EXPECT_EQ(Starten(Block("x", ""), "gibt-es-nicht.exe"), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(fehlname, "gibt-es-nicht.exe");
    char kurz[5];
    // Five bytes hold four characters and the NUL.
    EXPECT_EQ(DosExecPgm(kurz, sizeof kurz, EXEC_SYNC, "x\0\0", nullptr, &ergebnis, "/nicht/da.exe"),
              ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(kurz, "/nic") << "cut to the buffer";
    EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, nullptr, "gibt-es-nicht"),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ProgrammTest, BlosseNamenKommenNieAusDemAktuellenVerzeichnis) {
    const fs::path verzeichnis = fs::path(::testing::TempDir()) / ("zk_cwd_" + std::to_string(getpid()));
    fs::create_directories(verzeichnis);
    const fs::path skript = verzeichnis / "zk_nur_hier";
    // The temporary stream closes at the end of this statement, so the script is no longer open
    // for writing when it is started.
    std::ofstream(skript) << "#!/bin/sh\necho gestartet > \"$ZK_HILFE_AUSGABE\"\n";
    fs::permissions(skript, fs::perms::owner_all);
    const fs::path vorher = fs::current_path();
    fs::current_path(verzeichnis);
    {
        // Both "." and the empty entry between the colons conventionally mean the current
        // directory; neither may lead to the script.
        UmgebungsWaechter path{"PATH", std::string(".::") + std::getenv("PATH")};
        EXPECT_EQ(Starten(Block("zk_nur_hier", ""), "zk_nur_hier"), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(Starten(Block("zk_nur_hier", ""), "./zk_nur_hier"), NO_ERROR) << "with a directory";
        EXPECT_EQ(Ausgabe().at(0), "gestartet");
    }
    {
        // The same directory counts once PATH names it by its full path.
        UmgebungsWaechter path{"PATH", verzeichnis.string()};
        EXPECT_EQ(Starten(Block("zk_nur_hier", ""), "zk_nur_hier"), NO_ERROR) << "from PATH";
    }
    fs::current_path(vorher);
    fs::remove_all(verzeichnis);
}

std::atomic<int> gelaufen{0};

void Faden(void* argument) {
    gelaufen = *static_cast<int*>(argument);
    _endthread();
}

// What the help button's thread does: a synchronous start on a 32 KiB stack.
void Startfaden(void*) {
    char fehlname[128];
    RESULTCODES ergebnis;
    DosExecPgm(fehlname, sizeof fehlname, EXEC_SYNC, "prog\0 aus dem Faden \0", nullptr, &ergebnis, kHilfe);
    // Set only after the synchronous start returned, so whoever sees 2 can read the complete
    // output.
    gelaufen = 2;
    _endthread();
}

bool Warten(int wert) {
    return WartenBis([wert] { return gelaufen == wert; });
}

TEST_F(ProgrammTest, FaedenLaufenFuerSichUndEndenSelbst) {
    // Static, so the pointer stays valid even if the thread outlives a failed wait.
    static int argument = 1;
    gelaufen = 0;
    EXPECT_GT(_beginthread(Faden, nullptr, 0x8000, &argument), 0);
    EXPECT_TRUE(Warten(1));
    EXPECT_GT(_beginthread(Startfaden, nullptr, 0x8000, nullptr), 0);
    EXPECT_TRUE(Warten(2));
    // The threads set gelaufen before they end, so that value alone doesn't show they are gone.
    EXPECT_TRUE(WartenBis([] { return LaufendeFaeden() == 0; }))
        << "each thread counts itself out as it ends";
    std::vector<std::string> zeilen = Ausgabe();
    EXPECT_EQ(std::vector<std::string>(zeilen.begin() + 1, zeilen.end()),
              (std::vector<std::string>{"prog", "aus", "dem", "Faden"}));
}

} // namespace
