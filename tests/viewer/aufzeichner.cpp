// A stand-in for view.exe in tests: records its arguments and environment, then waits to be released.
//
// ZK_AUFNAHME names a directory. The recorder writes <pid>.start there (argc, each argument in
// brackets, then the environment, one variable a line), waits until a file "frei" appears there
// (at most 30 s), writes <pid>.ende and exits with the status in ZK_EXITCODE (default 0).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const char* verzeichnis = std::getenv("ZK_AUFNAHME");
    if (!verzeichnis) {
        std::fprintf(stderr, "aufzeichner: ZK_AUFNAHME is not set\n");
        return 3;
    }
    const fs::path ort(verzeichnis);
    const std::string pid = std::to_string(getpid());
    {
        std::ofstream aus(ort / (pid + ".tmp"));
        aus << "argc=" << argc << "\n";
        for (int i = 0; i < argc; ++i) aus << "argv=[" << argv[i] << "]\n";
        for (char** e = environ; *e; ++e) aus << "env=" << *e << "\n";
    }
    // Renamed whole, so a reader never sees half a record.
    fs::rename(ort / (pid + ".tmp"), ort / (pid + ".start"));
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(ort / "frei") && std::chrono::steady_clock::now() < frist)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ofstream(ort / (pid + ".ende")) << "ende\n";
    const char* status = std::getenv("ZK_EXITCODE");
    return status ? std::atoi(status) : 0;
}
