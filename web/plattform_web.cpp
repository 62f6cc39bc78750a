// What the window system takes from the desktop, in a web page: the font from the glyph atlas the
// desktop build rendered, no desktop host to load, no files to write, no programs to start but
// the help book, which opens as a page of its own.
#include <emscripten.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/kern.h"
#include "platform/pngdatei.h"
#include "platform/schriftform.h"
#include "platform/zugangsstelle.h"
#include "schriftatlas.h"

namespace {

// The atlases the page handed over, by scale.
std::vector<std::uint8_t>& Atlas(int skala) {
    static std::array<std::vector<std::uint8_t>, kAtlasSkalen> atlanten;
    return atlanten[static_cast<std::size_t>(skala - 1)];
}

} // namespace

void SchriftatlasNehmen(int skala, const std::uint8_t* daten, std::size_t laenge) {
    if (skala >= 1 && skala <= kAtlasSkalen) Atlas(skala).assign(daten, daten + laenge);
}

std::string SchriftLaden(Schrift& schrift, int skala, const char*, int) {
    if (skala < 1 || skala > kAtlasSkalen) return "the glyph atlas has no scale " + std::to_string(skala);
    const std::vector<std::uint8_t>& atlas = Atlas(skala);
    if (atlas.empty()) return "the page has not loaded the glyph atlas of scale " + std::to_string(skala);
    const std::uint8_t* p = atlas.data();
    if (!SchriftEntnehmen(p, atlas.data() + atlas.size(), schrift) || p != atlas.data() + atlas.size())
        return "the glyph atlas of scale " + std::to_string(skala) + " is damaged";
    schrift.datei = "glyph atlas";
    return {};
}

void ZugangBeginnen(Fenstersystem&) {} // no accessibility bus: the browser reads its page itself

std::unique_ptr<Host> DesktopHostStarten(LONG&, LONG&, int&, std::string& fehler) {
    fehler = "a web page has no desktop";
    return nullptr;
}

bool PngSchreiben(const char*, const std::uint32_t*, int, int, int, std::string& grund) {
    grund = "a web page writes no files";
    return false;
}

// The help viewer is the help book's page, in the reader's language (the page's script knows it).
APIRET DosExecPgm(char* pObjname, LONG cbObjname, ULONG, const char*, const char*, RESULTCODES* pRes,
                  const char* pName) {
    if (!pName || std::strcmp(pName, "view.exe") != 0) {
        std::strncpy(pObjname, pName ? pName : "", static_cast<std::size_t>(cbObjname) - 1);
        pObjname[cbObjname - 1] = '\0';
        return ERROR_FILE_NOT_FOUND;
    }
    EM_ASM({ Module.hilfeOeffnen(); });
    if (pRes) *pRes = RESULTCODES{};
    return NO_ERROR;
}

// A page has one thread: a "thread" runs at once, to its _endthread.
namespace {
std::jmp_buf* fadenEnde = nullptr;
}

int _beginthread(void (*start)(void*), void*, unsigned, void* arglist) {
    std::jmp_buf ende;
    std::jmp_buf* vorher = fadenEnde;
    fadenEnde = &ende;
    if (setjmp(ende) == 0) start(arglist);
    fadenEnde = vorher;
    return 1;
}

void _endthread() { std::longjmp(*fadenEnde, 1); }

int LaufendeFaeden() { return 0; }
const char* HelferVerzeichnis() { return ""; }
std::vector<std::string> PlattformProgrammOrte() { return {}; }
void PlattformHelferVerzeichnis(const char*) {}
