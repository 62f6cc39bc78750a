// Writing PNG files: what a failure leaves behind (the old file byte for byte, no temporary
// file, the reason), and targets that are not regular files (written in place, never removed).
#include "common/temp_verzeichnis.h"
#include "platform/pngdatei.h"
#include "platform/zeichenmodul.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBreite = 64, kHoehe = 48;

std::string Lesen(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

void Schreiben(const fs::path& pfad, const std::string& inhalt) {
    std::ofstream(pfad, std::ios::binary) << inhalt;
}

bool IstPng(const std::string& inhalt) {
    return inhalt.starts_with("\x89PNG\r\n\x1a\n") && inhalt.size() > 50;
}

class PngDatei : public ::testing::Test {
protected:
    void SetUp() override {
        ort = NeuesVerzeichnis("zk-png");
        ASSERT_FALSE(ort.empty());
        // A picture that compresses badly, so its file is larger than the limits below.
        pixel.resize(std::size_t{kBreite} * kHoehe);
        std::uint32_t zufall = 12345;
        for (auto& p : pixel) p = (zufall = zufall * 1103515245 + 12345) >> 8;
    }
    void TearDown() override {
        fs::permissions(ort, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(ort);
    }

    bool Png(const fs::path& pfad, std::string& grund) {
        return PngSchreiben(pfad.c_str(), pixel.data(), kBreite, kHoehe, kBreite, grund);
    }

    // The names in the directory: a temporary file left behind would show here.
    std::vector<std::string> Namen() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(ort)) namen.push_back(e.path().filename());
        std::sort(namen.begin(), namen.end());
        return namen;
    }

    // Writes in a child whose files may grow to grenze bytes, as on a full disk; SIGXFSZ is
    // ignored, so the write fails with EFBIG instead of killing it. Returns the child's reason
    // ("" when it succeeded).
    std::string MitGrenzeSchreiben(const fs::path& pfad, rlim_t grenze) {
        int rohr[2];
        if (pipe(rohr) != 0) return "no pipe";
        const pid_t kind = fork();
        if (kind == 0) {
            close(rohr[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{grenze, grenze};
            setrlimit(RLIMIT_FSIZE, &r);
            std::string grund;
            if (Png(pfad, grund)) grund.clear();
            if (write(rohr[1], grund.data(), grund.size()) < 0) _exit(2);
            _exit(0);
        }
        close(rohr[1]);
        std::string grund;
        char puffer[256];
        for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) grund.append(puffer, n);
        close(rohr[0]);
        int status = 0;
        waitpid(kind, &status, 0);
        return grund;
    }

    // Runs pruefen in a child, as the user nobody when the tests run as root, and returns what
    // it reports.
    template <class Pruefen> static std::string AlsNutzer(Pruefen pruefen) {
        // The drawing module is loaded here: nobody may not reach the build (under a private
        // directory, as a clone in a home or in mktemp -d's directory).
        std::string ohneModul;
        ZeichenmodulLaden(ohneModul);
        int rohr[2];
        if (pipe(rohr) != 0) return "no pipe";
        const pid_t kind = fork();
        if (kind == 0) {
            close(rohr[0]);
            std::string bericht;
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                bericht = "cannot become nobody";
            else
                bericht = pruefen();
            if (write(rohr[1], bericht.data(), bericht.size()) < 0) _exit(2);
            _exit(0);
        }
        close(rohr[1]);
        std::string bericht;
        char puffer[256];
        for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) bericht.append(puffer, n);
        close(rohr[0]);
        int status = 0;
        waitpid(kind, &status, 0);
        return bericht;
    }

    fs::path ort;
    std::vector<std::uint32_t> pixel;
};

TEST_F(PngDatei, NeueDateiMitDenUeblichenRechten) {
    std::string grund;
    const mode_t maske = umask(022);
    ASSERT_TRUE(Png(ort / "neu.png", grund)) << grund;
    umask(maske);
    EXPECT_TRUE(IstPng(Lesen(ort / "neu.png")));
    EXPECT_EQ(Namen(), std::vector<std::string>{"neu.png"});
    EXPECT_EQ(fs::status(ort / "neu.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(PngDatei, ErsetztEineDateiUndBehaeltIhreRechte) {
    Schreiben(ort / "alt.png", "das alte Bild");
    fs::permissions(ort / "alt.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    std::string grund;
    ASSERT_TRUE(Png(ort / "alt.png", grund)) << grund;
    EXPECT_TRUE(IstPng(Lesen(ort / "alt.png")));
    EXPECT_EQ(fs::status(ort / "alt.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    EXPECT_EQ(Namen(), std::vector<std::string>{"alt.png"});
}

TEST_F(PngDatei, VollePlatteLaesstDieAlteDateiUnveraendert) {
    std::string alt(3000, 'x');
    for (std::size_t i = 0; i < alt.size(); ++i) alt[i] = static_cast<char>(i * 7);
    Schreiben(ort / "keep.png", alt);
    EXPECT_EQ(MitGrenzeSchreiben(ort / "keep.png", 1000), "File too large");
    EXPECT_EQ(Lesen(ort / "keep.png"), alt) << "the old file stays byte for byte";
    EXPECT_EQ(Namen(), std::vector<std::string>{"keep.png"}) << "the temporary file is gone";

    // A new file on the full disk: nothing at all is left.
    EXPECT_EQ(MitGrenzeSchreiben(ort / "neu.png", 1000), "File too large");
    EXPECT_EQ(Namen(), std::vector<std::string>{"keep.png"});
    // With room enough, the same child writes the picture.
    EXPECT_EQ(MitGrenzeSchreiben(ort / "keep.png", 1 << 20), "");
    EXPECT_TRUE(IstPng(Lesen(ort / "keep.png")));
}

TEST_F(PngDatei, GeraetWirdDirektBeschriebenUndNieEntfernt) {
    // As root a private full device, which a faulty writer could remove without harm.
    fs::path voll = "/dev/full";
    if (geteuid() == 0 && mknod((ort / "voll").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        voll = ort / "voll";
    struct stat vorher {};
    ASSERT_EQ(stat(voll.c_str(), &vorher), 0);
    std::string grund;
    EXPECT_FALSE(Png(voll, grund));
    EXPECT_EQ(grund, "No space left on device");
    struct stat nachher {};
    ASSERT_EQ(stat(voll.c_str(), &nachher), 0) << voll << " is still there";
    EXPECT_TRUE(S_ISCHR(nachher.st_mode));
    EXPECT_EQ(nachher.st_rdev, vorher.st_rdev);

    ASSERT_TRUE(Png("/dev/null", grund)) << grund;
    ASSERT_EQ(stat("/dev/null", &nachher), 0);
    EXPECT_TRUE(S_ISCHR(nachher.st_mode));
}

TEST_F(PngDatei, FifoUndDeskriptorWerdenDirektBeschrieben) {
    const fs::path fifo = ort / "rohr";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string gelesen;
    std::thread leser([&] { gelesen = Lesen(fifo); });
    std::string grund;
    EXPECT_TRUE(Png(fifo, grund)) << grund;
    leser.join();
    EXPECT_TRUE(IstPng(gelesen));
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO is not replaced by a file";

    // /dev/fd/N names what the descriptor holds: that very file is written, not a new one beside.
    Schreiben(ort / "offen.png", "vorher");
    const int fd = open((ort / "offen.png").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct stat vorher {
    }, nachher{};
    fstat(fd, &vorher);
    const std::string deskriptor = "/dev/fd/" + std::to_string(fd);
    EXPECT_TRUE(Png(deskriptor, grund)) << grund;
    fstat(fd, &nachher);
    close(fd);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_TRUE(IstPng(Lesen(ort / "offen.png")));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"offen.png", "rohr"}));
}

TEST_F(PngDatei, VerknuepfungBleibtUndIhrZielWirdErsetzt) {
    fs::create_directory(ort / "ziel");
    Schreiben(ort / "ziel/bild.png", "alt");
    fs::create_symlink("ziel/bild.png", ort / "link.png");
    std::string grund;
    ASSERT_TRUE(Png(ort / "link.png", grund)) << grund;
    EXPECT_TRUE(fs::is_symlink(ort / "link.png"));
    EXPECT_TRUE(IstPng(Lesen(ort / "ziel/bild.png")));
}

TEST_F(PngDatei, FehlerNennenIhrenGrund) {
    std::string grund;
    fs::create_directory(ort / "ordner");
    EXPECT_FALSE(Png(ort / "ordner", grund));
    EXPECT_EQ(grund, "Is a directory");
    EXPECT_TRUE(fs::is_directory(ort / "ordner"));
    EXPECT_FALSE(Png(ort / "fehlt/x.png", grund));
    EXPECT_EQ(grund, "No such file or directory");
}

// Permissions hold for ordinary users only: as root the checks run in a child as nobody.
TEST_F(PngDatei, RechteWerdenGeachtet) {
    Schreiben(ort / "geschuetzt.png", "alt");
    fs::permissions(ort / "geschuetzt.png",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(ort / "zu");
    Schreiben(ort / "zu/offen.png", "alt");
    fs::permissions(ort / "zu/offen.png", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                              ~fs::perms::others_exec);
    // The directory of the protected file is open to all, so only the file's own mode protects it.
    fs::permissions(ort, fs::perms::all);
    fs::permissions(ort / "zu", fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                                    ~fs::perms::others_write);
    const std::string bericht = AlsNutzer([&] {
        std::string grund, fehler;
        // A file the user may not write stays as it is, although the directory would allow replacing it.
        if (Png(ort / "geschuetzt.png", grund) || grund != "Permission denied")
            fehler += "protected file: '" + grund + "'; ";
        // A directory the user may not write: no new file, but a file he may write is written in place.
        if (Png(ort / "zu/neu.png", grund) || grund != "Permission denied")
            fehler += "closed directory: '" + grund + "'; ";
        if (!Png(ort / "zu/offen.png", grund)) fehler += "open file in a closed directory: '" + grund + "'; ";
        return fehler;
    });
    EXPECT_EQ(bericht, "");
    EXPECT_EQ(Lesen(ort / "geschuetzt.png"), "alt");
    EXPECT_TRUE(IstPng(Lesen(ort / "zu/offen.png")));
    EXPECT_FALSE(fs::exists(ort / "zu/neu.png"));
    fs::permissions(ort / "zu", fs::perms::owner_all);
}

} // namespace
