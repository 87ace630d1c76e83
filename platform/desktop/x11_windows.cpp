// SPDX-License-Identifier: MIT
#include "x11_windows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <thread>

namespace platform {
namespace {

Display* g_display = nullptr;

// Opened on demand and kept: the kiosk asks often (Telop and ATRX captions, the started
// program's window), and a missing display is retried, since the kiosk may start first.
Display* display() {
    if (!g_display)
        g_display = XOpenDisplay(nullptr);
    return g_display;
}

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// Windows of other programs vanish at any moment; a request on a window that just died must
// not end the kiosk through Xlib's default handler, which exits the process. Errors raised
// inside the trap's life are counted and dropped; the previous handler (Qt's, when the
// xcb platform runs) is put back afterwards.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : m_display(d) {
        XSync(m_display, False);
        s_errors = 0;
        m_previous = XSetErrorHandler(&ErrorTrap::count);
    }
    ~ErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    static int count(Display*, XErrorEvent*) {
        ++s_errors;
        return 0;
    }
    static inline int s_errors = 0;
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

struct Property {
    Atom type = None;
    int format = 0;
    QByteArray bytes;           // format 8
    QList<unsigned long> items; // format 32 (Xlib hands these out as longs)
};

Property readProperty(Display* d, Window w, Atom name) {
    Property p;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units; 64 KiB covers any caption or state list.
    if (XGetWindowProperty(d, w, name, 0, 16384, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return p;
    p.type = type;
    p.format = format;
    if (data) {
        if (format == 8)
            p.bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
        else if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                p.items.append(longs[i]);
        }
        XFree(data);
    }
    return p;
}

// Qt and every current toolkit write the caption as UTF-8 in _NET_WM_NAME; WM_NAME of a
// Japanese caption is COMPOUND_TEXT, so it is only a fallback for older clients.
QString caption(Display* d, Window w) {
    const Property net = readProperty(d, w, atom(d, "_NET_WM_NAME"));
    if (net.format == 8 && net.type == atom(d, "UTF8_STRING"))
        return QString::fromUtf8(net.bytes);
    XTextProperty text{};
    if (!XGetWMName(d, w, &text) || !text.value)
        return {};
    QString result;
    if (text.format == 8 && text.encoding == XA_STRING) {
        result = QString::fromLatin1(reinterpret_cast<const char*>(text.value), int(text.nitems));
    } else if (text.format == 8 && text.encoding == atom(d, "UTF8_STRING")) {
        result = QString::fromUtf8(reinterpret_cast<const char*>(text.value), int(text.nitems));
    } else {
        char** list = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list) {
            for (int i = 0; i < n; ++i)
                result += QString::fromUtf8(list[i]);
            XFreeStringList(list);
        }
    }
    XFree(text.value);
    return result;
}

enum class Visit { Descend, Skip, Stop };

// Depth-first from the root in XQueryTree order (bottom of the stack first). Window managers
// put clients inside frames, so captions are found below the root's direct children.
bool walk(Display* d, Window w, const std::function<Visit(Window)>& visit, int depth = 0) {
    const Visit v = visit(w);
    if (v == Visit::Stop)
        return true;
    if (v == Visit::Skip || depth > 32)
        return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return false;
    bool stopped = false;
    for (unsigned int i = 0; i < count && !stopped; ++i)
        stopped = walk(d, children[i], visit, depth + 1);
    if (children)
        XFree(children);
    return stopped;
}

Window findCaption(Display* d, const QString& wanted) {
    Window found = 0;
    walk(d, DefaultRootWindow(d), [&](Window w) {
        if (caption(d, w) == wanted) {
            found = w;
            return Visit::Stop;
        }
        return Visit::Descend;
    });
    return found;
}

void sendClientMessage(Display* d, Window target, Window about, Atom type, long l0, long l1,
                       long l2 = 0, long l3 = 0, long mask = NoEventMask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    XSendEvent(d, target, False, mask, &event);
}

} // namespace

bool X11Available() {
    return display() != nullptr;
}

bool WindowWithCaptionExists(const QString& wanted) {
    return FindWindowWithCaption(wanted) != 0;
}

quint64 FindWindowWithCaption(const QString& wanted) {
    Display* d = display();
    if (!d || wanted.isEmpty())
        return 0;
    ErrorTrap trap(d);
    return quint64(findCaption(d, wanted));
}

bool CloseWindowWithCaption(const QString& wanted) {
    return CloseWindow(FindWindowWithCaption(wanted));
}

quint64 FindViewableWindowWithCaption(const QString& wanted) {
    Display* d = display();
    if (!d || wanted.isEmpty())
        return 0;
    ErrorTrap trap(d);
    Window found = 0;
    walk(d, DefaultRootWindow(d), [&](Window w) {
        XWindowAttributes attributes{};
        // An unmapped window hides its whole subtree.
        if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable)
            return Visit::Skip;
        if (caption(d, w) == wanted) {
            found = w;
            return Visit::Stop;
        }
        return Visit::Descend;
    });
    return quint64(found);
}

bool CloseWindow(quint64 window) {
    Display* d = display();
    if (!d || !window)
        return false;
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, Window(window), &attributes))
        return false;
    sendClientMessage(d, Window(window), Window(window), atom(d, "WM_PROTOCOLS"),
                      long(atom(d, "WM_DELETE_WINDOW")), CurrentTime);
    XFlush(d);
    return true;
}

void MoveWindow(quint64 window, const QPoint& topLeft) {
    Display* d = display();
    if (!d || !window)
        return;
    ErrorTrap trap(d);
    XMoveWindow(d, Window(window), topLeft.x(), topLeft.y());
    XFlush(d);
}

QList<quint64> TopLevelWindowsOfProcess(qint64 pid) {
    return TopLevelWindowsOfProcesses({pid});
}

QList<quint64> TopLevelWindowsOfProcesses(const QList<qint64>& pids) {
    QList<quint64> result;
    Display* d = display();
    if (!d || pids.isEmpty())
        return result;
    ErrorTrap trap(d);
    const Atom pidAtom = atom(d, "_NET_WM_PID");
    walk(d, DefaultRootWindow(d), [&](Window w) {
        const Property p = readProperty(d, w, pidAtom);
        if (p.format == 32 && !p.items.isEmpty() && pids.contains(qint64(p.items.first()))) {
            result.append(quint64(w));
            return Visit::Skip; // its children are parts of that window, not windows of their own
        }
        return Visit::Descend;
    });
    return result;
}

namespace {

// True when the focus is on window or inside it (toolkits focus a child of their frame).
bool focusIsIn(Display* d, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    for (int depth = 0; focus && focus != PointerRoot && depth < 32; ++depth) {
        if (focus == window)
            return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

} // namespace

bool TypeKeyInto(quint64 window, unsigned long keysym) {
    Display* d = display();
    if (!d || !window)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor))
        return false;
    const KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    if (!code)
        return false;
    ActivateWindow(window);
    bool focused = false;
    for (int i = 0; i < 50 && !focused; ++i) {
        {
            ErrorTrap trap(d);
            focused = focusIsIn(d, Window(window));
        }
        if (!focused)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!focused)
        return false;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    return true;
}

void SetTopmost(quint64 window, bool on) {
    Display* d = display();
    if (!d || !window)
        return;
    ErrorTrap trap(d);
    const auto w = Window(window);
    const Atom state = atom(d, "_NET_WM_STATE");
    const Atom above = atom(d, "_NET_WM_STATE_ABOVE");
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, w, &attributes))
        return;
    if (attributes.map_state == IsUnmapped) {
        // Before mapping, the window manager reads the state from the property itself.
        const Property p = readProperty(d, w, state);
        QList<unsigned long> atoms = p.format == 32 ? p.items : QList<unsigned long>{};
        atoms.removeAll(above);
        if (on)
            atoms.append(above);
        QList<long> data(atoms.begin(), atoms.end());
        XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    } else {
        // Source 2 (a pager): the request acts for the user on another program's window,
        // which window managers honour even when that window is not the active one.
        sendClientMessage(d, DefaultRootWindow(d), w, state, on ? 1 : 0, long(above), 0, 2,
                          SubstructureRedirectMask | SubstructureNotifyMask);
    }
    // Without a window manager nobody acts on the state; raising gives the same first effect.
    if (on)
        XRaiseWindow(d, w);
    XFlush(d);
}

bool WindowIsViewable(quint64 window) {
    Display* d = display();
    if (!d || !window)
        return false;
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, Window(window), &attributes) &&
           attributes.map_state == IsViewable;
}

void ActivateWindow(quint64 window) {
    Display* d = display();
    if (!d || !window)
        return;
    ErrorTrap trap(d);
    const auto w = Window(window);
    const Property manager =
        readProperty(d, DefaultRootWindow(d), atom(d, "_NET_SUPPORTING_WM_CHECK"));
    if (manager.format == 32 && !manager.items.isEmpty()) {
        // Source 2 as for the topmost request; a window manager ignores focus changes that
        // applications make behind its back.
        sendClientMessage(d, DefaultRootWindow(d), w, atom(d, "_NET_ACTIVE_WINDOW"), 2, CurrentTime,
                          0, 0, SubstructureRedirectMask | SubstructureNotifyMask);
    } else {
        XWindowAttributes attributes{};
        // Focusing a window that is not viewable is an error, and pointless.
        if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
            XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
    XFlush(d);
}

void ActivateScreenSaver() {
    if (Display* d = display()) {
        XActivateScreenSaver(d);
        XFlush(d);
    }
    // A desktop's own screen saver or locker only listens to its own request.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    if (!tool.isEmpty())
        QProcess::startDetached(tool, {QStringLiteral("activate")});
}

} // namespace platform
