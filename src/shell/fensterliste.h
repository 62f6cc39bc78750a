// The open windows of one kind beside the clock (the call meters, the week overviews): each
// window's object, owned from before its frame is made until its client is destroyed, and the
// messages every such client answers alike.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/pm.h"
#include "shell/nebenfenster.h"

// T has the fields rahmen and anwendung, which the list sets. T may be incomplete where the list
// is declared: each object carries its own deleter.
template <class T> class Fensterliste {
public:
    // Keeps objekt and opens its window; objekt reaches the client's WM_CREATE as its creation
    // data, so the client finds its object from its first message on. The object, nullptr (and
    // objekt gone) if the window cannot be made.
    T* Oeffnen(std::unique_ptr<T> objekt, const Nebenfensterart& art) {
        T* neu = objekt.get();
        objekte_.emplace_back(objekt.release(), [](T* t) { delete t; });
        neu->rahmen = NebenrahmenOeffnen(art, neu);
        if (neu->rahmen) {
            rahmen_.push_back(neu->rahmen);
            return neu;
        }
        Vergessen(neu);
        return nullptr;
    }

    // The frames of the open windows, in the order they opened (usable where T is incomplete).
    const std::vector<HWND>& Rahmen() const { return rahmen_; }

    // The object of the window with this frame, nullptr if none.
    T* MitRahmen(HWND rahmen) const {
        for (const auto& t : objekte_)
            if (t->rahmen == rahmen) return t.get();
        return nullptr;
    }

    // The messages every client of the list answers alike: WM_CREATE takes the object from the
    // creation data and hands it to anlegen (a window without one is not made), WM_CLOSE closes
    // the frame, WM_DESTROY forgets the object and counts the window closed. Every other message
    // goes to nachricht with the client's object.
    template <class Anlegen, class Nachricht>
    MRESULT Verteilen(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Anlegen anlegen, Nachricht nachricht) {
        T* t = static_cast<T*>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (!t) return msg == WM_CREATE ? 1 : WinDefWindowProc(hwnd, msg, mp1, mp2);
        switch (msg) {
        case WM_CREATE:
            t->anwendung = hwnd;
            anlegen(hwnd, *t);
            return 0;
        case WM_CLOSE: WinDestroyWindow(t->rahmen); return 0;
        case WM_DESTROY:
            WinSetWindowPtr(hwnd, QWL_USER, nullptr);
            Vergessen(t);
            NebenfensterGeschlossen();
            return 0;
        default: return nachricht(hwnd, *t, msg, mp1, mp2);
        }
    }

private:
    void Vergessen(const T* t) {
        if (t->rahmen) std::erase(rahmen_, t->rahmen);
        std::erase_if(objekte_, [t](const auto& p) { return p.get() == t; });
    }

    std::vector<std::unique_ptr<T, void (*)(T*)>> objekte_;
    std::vector<HWND> rahmen_;
};
