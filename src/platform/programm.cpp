// Starting programs and threads: DosExecPgm over posix_spawn, _beginthread over POSIX threads.
#include "basis/selbst.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/pm.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#ifndef ZK_STAPEL_MINIMUM
#define ZK_STAPEL_MINIMUM 0
#endif

namespace {

// The build sets a larger minimum under the sanitizers: their instrumentation needs far more
// stack than the 32 KiB the help thread asks for.
constexpr std::size_t kStapelMinimum = ZK_STAPEL_MINIMUM;

bool IstLeer(char c) { return c == ' ' || c == '\t'; }

// The words of a string, split at blanks as a program's runtime splits its command line.
void WoerterAnhaengen(const char* text, std::vector<std::string>& woerter) {
    for (const char* p = text; *p;) {
        while (IstLeer(*p)) ++p;
        const char* anfang = p;
        while (*p && !IstLeer(*p)) ++p;
        if (p > anfang) woerter.emplace_back(anfang, p);
    }
}

bool Ausfuehrbar(const std::string& pfad) {
    struct stat info {};
    return stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(pfad.c_str(), X_OK) == 0;
}

// A further directory for programs, relative to the running program's (see host.h). A plain
// array: help threads may still read it while the program's statics are being destroyed.
char helferVerzeichnis[256];

// A name with a directory is taken as it is; a bare name is looked for in PlattformProgrammOrte.
std::string ProgrammSuchen(const char* name) {
    if (std::strchr(name, '/')) return name;
    for (const std::string& verzeichnis : PlattformProgrammOrte())
        if (std::string kandidat = verzeichnis + "/" + name; Ausfuehrbar(kandidat)) return kandidat;
    return {};
}

void NameMelden(char* pObjname, LONG cbObjname, const char* name) {
    if (!pObjname || cbObjname <= 0) return;
    std::strncpy(pObjname, name, static_cast<std::size_t>(cbObjname) - 1);
    pObjname[cbObjname - 1] = '\0';
}

APIRET Fehlercode(int fehler) {
    if (fehler == ENOENT || fehler == ENOTDIR) return ERROR_FILE_NOT_FOUND;
    if (fehler == ENOMEM || fehler == EAGAIN) return ERROR_NOT_ENOUGH_MEMORY;
    return ERROR_ACCESS_DENIED;
}

// The strings of a block, each NUL-ended, up to an empty one.
std::vector<char*> Liste(const char* block) {
    std::vector<char*> liste;
    for (const char* p = block; *p; p += std::strlen(p) + 1) liste.push_back(const_cast<char*>(p));
    liste.push_back(nullptr);
    return liste;
}

struct Faden {
    void (*start)(void*);
    void* argument;
};

std::atomic<int> fadenNummer{0};
std::atomic<int> laufendeFaeden{0};

// Counts the thread out however it ends: _endthread unwinds the stack, so the destructor runs too.
struct Abmeldung {
    Abmeldung() = default;
    Abmeldung(const Abmeldung&) = delete;
    Abmeldung& operator=(const Abmeldung&) = delete;
    ~Abmeldung() { laufendeFaeden.fetch_sub(1, std::memory_order_release); }
};

void* FadenLauf(void* p) {
    const Abmeldung abmeldung;
    Faden faden = *static_cast<Faden*>(p);
    delete static_cast<Faden*>(p);
    faden.start(faden.argument);
    return nullptr;
}

} // namespace

APIRET DosExecPgm(char* pObjname, LONG cbObjname, ULONG /*execFlag: EXEC_SYNC*/, const char* pArg,
                  const char* pEnv, RESULTCODES* pRes, const char* pName) {
    NameMelden(pObjname, cbObjname, "");
    if (!pName) return ERROR_FILE_NOT_FOUND;
    const std::string pfad = ProgrammSuchen(pName);
    if (pfad.empty()) {
        NameMelden(pObjname, cbObjname, pName);
        return ERROR_FILE_NOT_FOUND;
    }
    // The first string names the program (argv[0]), the second holds the arguments.
    std::vector<std::string> woerter;
    if (pArg) {
        WoerterAnhaengen(pArg, woerter);
        woerter.resize(std::min<std::size_t>(woerter.size(), 1));
        WoerterAnhaengen(pArg + std::strlen(pArg) + 1, woerter);
    }
    if (woerter.empty() || !pArg || !*pArg) woerter.insert(woerter.begin(), pName);
    std::vector<char*> argv;
    argv.reserve(woerter.size() + 1);
    for (std::string& wort : woerter) argv.push_back(wort.data());
    argv.push_back(nullptr);
    std::vector<char*> umgebung = pEnv ? Liste(pEnv) : std::vector<char*>{};

    pid_t pid = 0;
    int fehler =
        posix_spawn(&pid, pfad.c_str(), nullptr, nullptr, argv.data(), pEnv ? umgebung.data() : environ);
    if (fehler != 0) {
        NameMelden(pObjname, cbObjname, pName);
        return Fehlercode(fehler);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pRes)
        *pRes = WIFEXITED(status) ? RESULTCODES{TC_EXIT, static_cast<ULONG>(WEXITSTATUS(status))}
                                  : RESULTCODES{TC_TRAP, static_cast<ULONG>(WTERMSIG(status))};
    return NO_ERROR;
}

int _beginthread(void (*start)(void*), void*, unsigned stack_size, void* arglist) {
    if (!start) return -1;
    pthread_attr_t attribute;
    pthread_attr_init(&attribute);
    pthread_attr_setdetachstate(&attribute, PTHREAD_CREATE_DETACHED);
    const long systemMinimum = sysconf(_SC_THREAD_STACK_MIN);
    std::size_t groesse = std::max<std::size_t>(stack_size, kStapelMinimum);
    groesse = std::max<std::size_t>(groesse, systemMinimum > 0 ? systemMinimum : PTHREAD_STACK_MIN);
    pthread_attr_setstacksize(&attribute, groesse);
    auto* faden = new Faden{start, arglist};
    laufendeFaeden.fetch_add(1, std::memory_order_relaxed);
    pthread_t id;
    int fehler = pthread_create(&id, &attribute, FadenLauf, faden);
    pthread_attr_destroy(&attribute);
    if (fehler != 0) {
        laufendeFaeden.fetch_sub(1, std::memory_order_relaxed);
        delete faden;
        return -1;
    }
    return ++fadenNummer;
}

void _endthread() { pthread_exit(nullptr); }

int LaufendeFaeden() { return laufendeFaeden.load(std::memory_order_acquire); }

const char* HelferVerzeichnis() { return helferVerzeichnis; }

// Beside the running program, then in its helper directory, then in the absolute directories of
// PATH; never in the current directory (an empty or relative PATH entry), where any file could be
// lying in wait. Without its own directory (no /proc) the program looks only in PATH.
std::vector<std::string> PlattformProgrammOrte() {
    std::vector<std::string> orte;
    if (const std::string eigenes = EigenesVerzeichnis(); !eigenes.empty()) {
        orte.push_back(eigenes);
        if (helferVerzeichnis[0] != '\0') orte.push_back(eigenes + "/" + helferVerzeichnis);
    }
    const char* path = std::getenv("PATH");
    for (const char* p = path ? path : ""; *p;) {
        const char* ende = std::strchr(p, ':');
        std::string verzeichnis = ende ? std::string(p, ende) : std::string(p);
        p = ende ? ende + 1 : p + verzeichnis.size();
        if (!verzeichnis.empty() && verzeichnis[0] == '/') orte.push_back(std::move(verzeichnis));
    }
    return orte;
}

void PlattformHelferVerzeichnis(const char* relativ) {
    std::snprintf(helferVerzeichnis, sizeof helferVerzeichnis, "%s", relativ ? relativ : "");
}
