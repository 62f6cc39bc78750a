// The program's pictures stay what they were: the clock at moments of every day type and many
// tariff periods, in every layout and at every scale, and the meter and the week, rendered by the
// program as a user calls it and compared pixel by pixel (decoded, not as file bytes) with the
// pictures kept beside this test. ZK_REFERENZEN_SCHREIBEN=1 writes those pictures anew instead.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Fall {
    const char* name;
    std::vector<const char*> argumente; // besides --screenshot and --tz
};

// Moments of 1996 unless said otherwise; the comment names day type and tariff period.
const Fall faelle[] = {
    {"werktag_vormittag", {"--at", "1996-07-01 10:30:15", "--layout", "1024"}},    // 1, 2
    {"werktag_nacht", {"--at", "1996-07-04 03:00:00", "--layout", "1024"}},        // 1, 5 (Donnerstag)
    {"werktag_nachmittag", {"--at", "1996-07-03 13:00:00", "--layout", "768"}},    // 1, 3
    {"werktag_freizeit", {"--at", "1996-07-02 19:59:59", "--layout", "600"}},      // 1, 1
    {"werktag_mondschein", {"--at", "1996-07-05 23:30:00", "--layout", "480"}},    // 1, 4
    {"wochenende_freizeit", {"--at", "1996-07-06 12:00:00", "--layout", "1024"}},  // 2, 6
    {"wochenende_mondschein", {"--at", "1996-07-07 02:00:00", "--layout", "768"}}, // 2, 7
    {"feiertag_mondschein", {"--at", "1996-12-25 22:00:00", "--layout", "1024"}},  // 3, 9
    {"karfreitag", {"--at", "1996-04-05 09:00:00", "--layout", "600"}},            // 3, 8
    {"himmelfahrt_1_mai", {"--at", "2008-05-01 12:00:00", "--layout", "1024"}},    // 3, 8
    {"sylvester", {"--at", "1996-12-31 23:59:59", "--layout", "480"}},             // 3, 9
    {"zwischen_vormittag", {"--at", "1996-12-27 10:30:00", "--layout", "1024"}},   // 4, 11
    {"zwischen_freizeit", {"--at", "1996-12-27 07:00:00", "--layout", "768"}},     // 4, 10
    {"zwischen_nacht", {"--at", "1996-12-30 03:00:00", "--layout", "600"}},        // 4, 13
    {"zwischen_mondschein", {"--at", "1996-12-30 23:00:00", "--layout", "480"}},   // 4, 12
    {"zwischen_wochenende", {"--at", "1996-12-28 12:00:00", "--layout", "1024"}},  // 5, 8
    {"kalenderende", {"--at", "9999-12-31 23:59:59", "--layout", "1024"}},
    {"skala_2_480", {"--at", "1996-07-01 10:30:00", "--layout", "480", "--scale", "2"}},
    {"skala_2_1024", {"--at", "1996-12-27 10:30:00", "--layout", "1024", "--scale", "2"}},
    {"skala_3_768", {"--at", "1996-12-25 22:00:00", "--layout", "768", "--scale", "3"}},
    {"skala_4_600", {"--at", "1996-07-06 12:00:00", "--layout", "600", "--scale", "4"}},
    {"zaehler_laufend", {"--meter", "--zone", "fern", "--at", "1996-07-01 17:59:30", "--elapsed", "2:35"}},
    {"zaehler_still", {"--meter", "--zone", "city", "--at", "1996-12-27 10:30:00"}},
    {"zaehler_skala_2",
     {"--meter", "--zone", "region50", "--at", "1996-07-06 04:59:00", "--elapsed", "1:00:05", "--scale",
      "2"}},
    {"woche_sommerzeit", {"--week", "--zone", "region200", "--at", "1996-10-27 10:30:00"}},
    {"woche_zwischen", {"--week", "--zone", "city", "--at", "1996-12-27 10:30:00"}},
    {"woche_skala_2", {"--week", "--zone", "fern", "--at", "1996-04-03 12:00:00", "--scale", "2"}},
};

struct Bild {
    std::uint32_t breite = 0, hoehe = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes a PNG of any kind into 8-bit RGBA; false if it cannot be read.
bool Lesen(const fs::path& pfad, Bild& bild) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, pfad.c_str())) return false;
    png.format = PNG_FORMAT_RGBA;
    bild.breite = png.width;
    bild.hoehe = png.height;
    bild.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bild.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

// Runs the program with these arguments in Berlin time, without a display, its own words in
// German (the meter's and the week's labels; the clock's face is the same in every language;
// C.UTF-8 is in every glibc, so no locale need be generated); its exit status.
int Ausfuehren(const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    argv.reserve(argumente.size() + 1);
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t kind = fork();
    if (kind == 0) {
        setenv("TZ", "Europe/Berlin", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("GDK_SCALE");
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANGUAGE", "de", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first differing pixel as "x, y: rrggbbaa against rrggbbaa", or empty when the pictures agree.
std::string Unterschied(const Bild& ist, const Bild& soll) {
    if (ist.breite != soll.breite || ist.hoehe != soll.hoehe)
        return "size " + std::to_string(ist.breite) + "x" + std::to_string(ist.hoehe) + " against " +
               std::to_string(soll.breite) + "x" + std::to_string(soll.hoehe);
    long anders = 0;
    std::string erster;
    for (std::size_t i = 0; i < ist.rgba.size(); i += 4) {
        bool gleich = true;
        for (int k = 0; k < 4; ++k) gleich = gleich && ist.rgba[i + k] == soll.rgba[i + k];
        if (gleich) continue;
        if (anders++ == 0) {
            const std::size_t n = i / 4;
            char text[80];
            std::snprintf(text, sizeof text, "first at %zu, %zu: %02x%02x%02x against %02x%02x%02x",
                          n % ist.breite, n / ist.breite, ist.rgba[i], ist.rgba[i + 1], ist.rgba[i + 2],
                          soll.rgba[i], soll.rgba[i + 1], soll.rgba[i + 2]);
            erster = text;
        }
    }
    return anders == 0 ? "" : std::to_string(anders) + " pixels differ, " + erster;
}

TEST(Bildschirmfotos, GleichDenGespeichertenBildern) {
    const fs::path referenzen = ZK_REFERENZEN;
    const char* schreiben = std::getenv("ZK_REFERENZEN_SCHREIBEN");
    const bool neuSchreiben = schreiben && std::string(schreiben) == "1";
    const fs::path verzeichnis =
        fs::temp_directory_path() / ("zk_bildschirmfotos_" + std::to_string(getpid()));
    fs::create_directories(verzeichnis);

    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path referenz = referenzen / (std::string(f.name) + ".png");
        const fs::path bild = neuSchreiben ? referenz : verzeichnis / (std::string(f.name) + ".png");
        std::vector<std::string> argumente = {ZK_PROGRAMM, "--screenshot", bild.string()};
        argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
        ASSERT_EQ(Ausfuehren(argumente), 0);
        if (neuSchreiben) continue;

        Bild ist, soll;
        ASSERT_TRUE(Lesen(bild, ist)) << bild;
        ASSERT_TRUE(Lesen(referenz, soll)) << referenz;
        EXPECT_EQ(Unterschied(ist, soll), "")
            << "the picture differs from " << referenz << "; it is kept as " << bild;
        if (!HasFailure()) fs::remove(bild);
    }
    if (!HasFailure()) fs::remove_all(verzeichnis);
}

} // namespace
