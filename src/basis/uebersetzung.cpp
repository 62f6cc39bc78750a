// The program's texts in the user's language.
#include "basis/uebersetzung.h"

#include <sys/stat.h>

#include <clocale>

#include "basis/selbst.h"

void UebersetzungEinrichten(const char* installiertRelativ) {
    std::setlocale(LC_MESSAGES, "");
    const std::string selbst = EigenesVerzeichnis();
    std::string ort = selbst + "/locale";
    struct stat info {};
    // A plain file named "locale" does not count, hence the S_ISDIR test. The installed path is
    // taken without checking that it exists.
    if (stat(ort.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) ort = selbst + "/" + installiertRelativ;
    bindtextdomain(kTextdomaene, ort.c_str());
    bind_textdomain_codeset(kTextdomaene, "UTF-8");
}
