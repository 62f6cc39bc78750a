// A fixture for tests on the headless host: a fresh window system per test, and a recording
// window procedure whose behaviour a test can set.
#pragma once

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/pm.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct Eintrag {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    std::int64_t zeitMs;
};

// What the recording procedure saw, and what it does besides recording (default: the default
// procedure).
inline std::vector<Eintrag> protokoll;
inline std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> verhalten;

inline MRESULT Aufzeichner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    protokoll.push_back({hwnd, msg, mp1, mp2, HeadlessZeitMs()});
    return verhalten ? verhalten(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline std::vector<Eintrag> Nachrichten(ULONG msg) {
    std::vector<Eintrag> treffer;
    for (const Eintrag& e : protokoll)
        if (e.msg == msg) treffer.push_back(e);
    return treffer;
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        protokoll.clear();
        verhalten = nullptr;
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(1280, 1024, Skala());
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u) << PlattformFehler();
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "Aufzeichner", Aufzeichner, CS_SIZEREDRAW, 0));
    }

    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        verhalten = nullptr;
    }

    virtual int Skala() const { return 1; }

    // A shown frame of the given size whose client records its messages; everything pending is
    // dispatched.
    HWND RahmenZeigen(LONG cx = 434, LONG cy = 360) {
        rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER | FCF_ICON, "Aufzeichner",
                                    "Test", 0, 0, 1000, &anwendung);
        WinSetWindowPos(rahmen, HWND_TOP, 100, 60, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        HeadlessPumpen();
        return rahmen;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND rahmen = 0;
    HWND anwendung = 0;
};
