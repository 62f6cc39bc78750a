// Start-up time of a desktop program: from its start to its first painted top-level window.
// Starts the program, waits for a new top-level window to be mapped, then reads one pixel of it
// until it is no longer the black of an unpainted window. Prints milliseconds. Not a test.
// Usage: bench_startzeit X Y PROGRAM [ARGS...]   (X, Y: the pixel to watch, window coordinates)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

using Uhr = std::chrono::steady_clock;

// Between two looks: short against a start-up, long enough that the watcher does not keep the
// display server busy with its own requests while the program it times sends its first picture.
void KurzWarten() {
    timespec kurz{0, 200000};
    nanosleep(&kurz, nullptr);
}

double MsSeit(Uhr::time_point anfang) {
    return std::chrono::duration<double, std::milli>(Uhr::now() - anfang).count();
}

// The first window mapped as a child of the root (with a window manager: its frame's child).
Window ErstesGezeigtesFenster(Display* anzeige, Uhr::time_point anfang) {
    XEvent ereignis;
    while (MsSeit(anfang) < 10000) {
        if (!XPending(anzeige)) {
            KurzWarten();
            continue;
        }
        XNextEvent(anzeige, &ereignis);
        if (ereignis.type == MapNotify) return ereignis.xmap.window;
    }
    return 0;
}

bool Bemalt(Display* anzeige, Window fenster, int x, int y) {
    XImage* bild = XGetImage(anzeige, fenster, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!bild) return false;
    const unsigned long pixel = XGetPixel(bild, 0, 0);
    XDestroyImage(bild);
    return (pixel & 0xFFFFFF) != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_startzeit X Y PROGRAM [ARGS...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    Display* anzeige = XOpenDisplay(nullptr);
    if (!anzeige) {
        std::fprintf(stderr, "bench_startzeit: cannot open the display\n");
        return 1;
    }
    XSelectInput(anzeige, DefaultRootWindow(anzeige), SubstructureNotifyMask);
    XSync(anzeige, False);

    pid_t pid;
    const Uhr::time_point anfang = Uhr::now();
    if (posix_spawnp(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "bench_startzeit: cannot start %s\n", argv[3]);
        return 1;
    }
    const Window fenster = ErstesGezeigtesFenster(anzeige, anfang);
    double ms = -1;
    while (fenster && MsSeit(anfang) < 10000) {
        XErrorHandler alt = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const bool bemalt = Bemalt(anzeige, fenster, x, y);
        XSetErrorHandler(alt);
        if (bemalt) {
            ms = MsSeit(anfang);
            break;
        }
        KurzWarten();
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(anzeige);
    if (ms < 0) {
        std::fprintf(stderr, "bench_startzeit: no painted window within 10 s\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
