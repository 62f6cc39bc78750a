// A window's text and whether it takes input: set after creation, drawn anew at once.
#include "platform/kern.h"

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f) return FALSE;
    const ULONG stil = fEnable ? f->stil & ~WS_DISABLED : f->stil | WS_DISABLED;
    if (stil != f->stil) {
        f->stil = stil;
        Ungueltig(*system, hwnd);
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    return f && !(f->stil & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WinSetWindowText(HWND hwnd, const char* pszText) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f) return FALSE;
    f->text = pszText ? pszText : "";
    if (f->bild) {
        // A frame's title lives with the desktop's window.
        f->bild->titel = f->text;
        system->host->RahmenAktualisieren(*system, *f->bild);
    } else {
        Ungueltig(*system, hwnd);
    }
    return TRUE;
}
