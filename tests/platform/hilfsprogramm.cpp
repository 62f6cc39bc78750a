// A program for the start tests: writes its arguments and one environment variable to the file
// that ZK_HILFE_AUSGABE names, after sleeping ZK_HILFE_SCHLAF ms; exits with ZK_HILFE_ENDE.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    const char* schlaf = std::getenv("ZK_HILFE_SCHLAF");
    if (schlaf) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(schlaf)));
    const char* ausgabe = std::getenv("ZK_HILFE_AUSGABE");
    if (ausgabe) {
        std::ofstream datei(ausgabe);
        const char* gruss = std::getenv("ZK_HILFE_GRUSS");
        datei << "GRUSS=" << (gruss ? gruss : "(unset)") << "\n";
        for (int i = 0; i < argc; ++i) datei << argv[i] << "\n";
    }
    const char* ende = std::getenv("ZK_HILFE_ENDE");
    return ende ? std::atoi(ende) : 0;
}
