// Sends a window the close request a window manager sends (WM_DELETE_WINDOW), for desktop tests
// under Xvfb, where no window manager runs. Usage: zk_fenster_schliessen WINDOW-ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zk_fenster_schliessen WINDOW-ID\n");
        return 2;
    }
    Display* anzeige = XOpenDisplay(nullptr);
    if (!anzeige) {
        std::fprintf(stderr, "zk_fenster_schliessen: cannot open the display\n");
        return 1;
    }
    XEvent ereignis{};
    ereignis.xclient.type = ClientMessage;
    ereignis.xclient.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    ereignis.xclient.message_type = XInternAtom(anzeige, "WM_PROTOCOLS", False);
    ereignis.xclient.format = 32;
    ereignis.xclient.data.l[0] = static_cast<long>(XInternAtom(anzeige, "WM_DELETE_WINDOW", False));
    ereignis.xclient.data.l[1] = CurrentTime;
    XSendEvent(anzeige, ereignis.xclient.window, False, NoEventMask, &ereignis);
    XCloseDisplay(anzeige);
    return 0;
}
