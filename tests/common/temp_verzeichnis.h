// A fresh directory under the system's temporary directory for one test, and its removal.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Creates <tmp>/<praefix>-XXXXXX; an empty path if that fails.
inline std::filesystem::path NeuesVerzeichnis(const std::string& praefix) {
    std::string muster = (std::filesystem::temp_directory_path() / (praefix + "-XXXXXX")).string();
    return mkdtemp(muster.data()) ? std::filesystem::path(muster) : std::filesystem::path();
}
