// SPDX-License-Identifier: MIT
// Opens one X window captioned argv[1] and ends once the file argv[2] exists (or after a
// minute, so that a failed test leaves nothing behind).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 10, 10, 200, 100, 0,
                                         BlackPixel(d, screen), WhitePixel(d, screen));
    const auto* caption = reinterpret_cast<const unsigned char*>(argv[1]);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace, caption,
                    int(std::strlen(argv[1])));
    const long pid = long(getpid());
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, w);
    XFlush(d);
    for (int i = 0; i < 1200 && access(argv[2], F_OK) != 0; ++i)
        usleep(50000);
    XCloseDisplay(d);
    return 0;
}
