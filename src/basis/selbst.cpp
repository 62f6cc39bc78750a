// The running program's own directory.
#include "basis/selbst.h"

#include <climits>
#include <string_view>
#include <unistd.h>

std::string EigenesVerzeichnis() {
    char pfad[PATH_MAX];
    const ssize_t laenge = readlink("/proc/self/exe", pfad, sizeof pfad);
    // readlink writes no terminator, so the path is bounded by laenge alone.
    if (laenge <= 0 || static_cast<std::size_t>(laenge) == sizeof pfad) return {}; // none, or cut short
    const std::string_view selbst(pfad, static_cast<std::size_t>(laenge));
    const auto schraeg = selbst.rfind('/');
    if (schraeg == std::string_view::npos) return {};
    // "/usr/bin/x" gives "/usr/bin"; for "/x" the slash is at 0 and is itself kept.
    return std::string(selbst.substr(0, schraeg == 0 ? 1 : schraeg));
}
