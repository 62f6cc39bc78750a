// Writing PNG files: encoded in memory by the drawing module (libpng), then written with checked
// system calls, so a failure has its reason and destroys nothing. And icons read from PNG.
#include "platform/pngdatei.h"
#include "basis/uebersetzung.h"
#include "platform/host.h"
#include "platform/zeichenmodul.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool AllesSchreiben(int fd, const std::vector<unsigned char>& daten) {
    std::size_t geschrieben = 0;
    while (geschrieben < daten.size()) {
        const ssize_t n = write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// Names of open descriptors: their file is whatever the descriptor holds, not a place to put a
// new file beside.
bool IstDeskriptorname(std::string_view pfad) {
    for (std::string_view anfang : {"/dev/std", "/dev/fd/", "/proc/"})
        if (pfad.starts_with(anfang)) return true;
    return false;
}

bool DirektSchreiben(const char* pfad, const std::vector<unsigned char>& png) {
    const int fd = open(pfad, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = AllesSchreiben(fd, png);
    const int fehler = errno;
    if (close(fd) != 0 && ok) return false;
    errno = fehler;
    return ok;
}

// Writes into a temporary file in the target's directory and renames it over the target when
// it is complete: a failure leaves the old file as it was, and only the temporary file goes.
bool ErsetzendSchreiben(const std::string& pfad, const struct stat* alt,
                        const std::vector<unsigned char>& png) {
    // A file the user may not write stays protected, although its directory would allow the rename.
    if (alt && access(pfad.c_str(), W_OK) != 0) return false;
    const std::size_t schraegstrich = pfad.rfind('/');
    const std::string verzeichnis =
        schraegstrich == std::string::npos ? "" : pfad.substr(0, schraegstrich + 1);
    const std::string name = pfad.substr(verzeichnis.size(), 200); // room for the marks in NAME_MAX
    std::string vorlage = verzeichnis + "." + name + ".XXXXXX";
    const int fd = mkostemp(vorlage.data(), O_CLOEXEC);
    // A file the user may write in a directory he may not: only writing it in place is left.
    if (fd < 0 && errno == EACCES && alt) return DirektSchreiben(pfad.c_str(), png);
    if (fd < 0) return false;
    // A new file gets the permissions any new file would get, a replaced one keeps its own.
    mode_t rechte = 0;
    if (alt) {
        rechte = alt->st_mode & 07777;
    } else {
        const mode_t maske = umask(0);
        umask(maske);
        rechte = 0666 & ~maske;
    }
    bool ok = fchmod(fd, rechte) == 0 && AllesSchreiben(fd, png) && fsync(fd) == 0;
    int fehler = errno;
    if (close(fd) != 0 && ok) ok = false, fehler = errno;
    if (ok && rename(vorlage.c_str(), pfad.c_str()) != 0) ok = false, fehler = errno;
    if (!ok) unlink(vorlage.c_str());
    errno = fehler;
    return ok;
}

} // namespace

bool PngSchreiben(const char* pfad, const std::uint32_t* pixel, int breite, int hoehe, int zeilenAbstand,
                  std::string& grund) {
    if (!pfad || !*pfad || !pixel || breite <= 0 || hoehe <= 0) {
        grund = Uebersetzt("nothing to write");
        return false;
    }
    const Zeichenmodul* modul = ZeichenmodulLaden(grund);
    std::vector<unsigned char> png;
    if (!modul || !modul->pngKodieren(pixel, breite, hoehe, zeilenAbstand, png, grund)) return false;

    // The file a symbolic link names is the one to replace, not the link.
    std::string ziel = pfad;
    if (char* echt = realpath(pfad, nullptr)) {
        ziel = echt;
        std::free(echt);
    }
    struct stat info {};
    const bool vorhanden = stat(ziel.c_str(), &info) == 0;
    bool ok;
    if (IstDeskriptorname(pfad) || (vorhanden && !S_ISREG(info.st_mode)))
        ok = DirektSchreiben(pfad, png);
    else
        ok = ErsetzendSchreiben(ziel, vorhanden ? &info : nullptr, png);
    if (!ok) grund = std::strerror(errno);
    return ok;
}
