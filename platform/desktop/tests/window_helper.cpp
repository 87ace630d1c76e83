// SPDX-License-Identifier: MIT
// A stand-in for another program with a window, for tests on an X display.
//   window_helper CAPTION GATE [hidden-first]
// Opens one window captioned CAPTION (with hidden-first: after an unmapped window captioned
// CAPTION + "-hidden" and a short pause) and ends once the file GATE exists, or after a
// minute so that a failed test leaves nothing behind. While its window has the input focus
// it keeps a file GATE + ".focused".
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

Window makeWindow(Display* d, const std::string& caption) {
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 10, 10, 200, 100, 0,
                                         BlackPixel(d, screen), WhitePixel(d, screen));
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), int(caption.size()));
    const long pid = long(getpid());
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    return w;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    const std::string caption = argv[1];
    const std::string gate = argv[2];
    const std::string focusedMark = gate + ".focused";
    if (argc > 3 && std::strcmp(argv[3], "hidden-first") == 0) {
        makeWindow(d, caption + "-hidden");
        XFlush(d);
        usleep(300000);
    }
    const Window w = makeWindow(d, caption);
    XMapWindow(d, w);
    XFlush(d);
    for (int i = 0; i < 1200 && access(gate.c_str(), F_OK) != 0; ++i) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (focus == w) {
            if (FILE* f = std::fopen(focusedMark.c_str(), "w"))
                std::fclose(f);
        } else {
            unlink(focusedMark.c_str());
        }
        usleep(50000);
    }
    XCloseDisplay(d);
    return 0;
}
