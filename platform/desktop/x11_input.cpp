// SPDX-License-Identifier: MIT
#include "x11_input.h"

#include "x11_windows.h"

#include <QHash>
#include <QList>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {
namespace {

// A connection of this module's own: each call ends with XSync, so a focus change is in
// force at the server before the next key of the same caller arrives there.
struct Connection {
    Display* display = nullptr;
    bool xtest = false;
    QHash<KeySym, KeyCode> scratch; // key codes this module bound to missing keysyms
    QList<KeyCode> spare;           // unbound key codes still free for that
    bool spareKnown = false;
};

Connection& connection() {
    static Connection c;
    if (!c.display) {
        c.display = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        c.xtest = c.display && XTestQueryExtension(c.display, &event, &error, &major, &minor);
    }
    return c;
}

Display* xtestDisplay() {
    Connection& c = connection();
    return c.xtest ? c.display : nullptr;
}

// A window may vanish between lookup and use; its errors must not end the program through
// Xlib's default handler.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : m_display(d) {
        XSync(m_display, False);
        m_previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~ErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

KeySym keysymFor(int key, Qt::KeyboardModifiers modifiers) {
    const bool pad = modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (pad ? XK_KP_0 : XK_0) + KeySym(key - Qt::Key_0);
    if (pad) {
        switch (key) {
        case Qt::Key_Period:
            return XK_KP_Decimal;
        case Qt::Key_Comma:
            return XK_KP_Separator;
        case Qt::Key_Plus:
            return XK_KP_Add;
        case Qt::Key_Minus:
            return XK_KP_Subtract;
        case Qt::Key_Asterisk:
            return XK_KP_Multiply;
        case Qt::Key_Slash:
            return XK_KP_Divide;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            return XK_KP_Enter;
        default:
            break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + KeySym(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + KeySym(key - Qt::Key_F1);
    // Qt's codes of the other Latin-1 characters are their keysyms.
    if (key >= 0x20 && key <= 0xff)
        return KeySym(key);
    switch (key) {
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backtab:
        return XK_ISO_Left_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_PageUp:
        return XK_Page_Up;
    case Qt::Key_PageDown:
        return XK_Page_Down;
    case Qt::Key_Alt:
        return XK_Alt_L;
    case Qt::Key_Control:
        return XK_Control_L;
    case Qt::Key_Shift:
        return XK_Shift_L;
    case Qt::Key_Meta:
        return XK_Super_L;
    case Qt::Key_AltGr:
        return XK_ISO_Level3_Shift;
    case Qt::Key_Menu:
        return XK_Menu;
    case Qt::Key_CapsLock:
        return XK_Caps_Lock;
    case Qt::Key_NumLock:
        return XK_Num_Lock;
    case Qt::Key_Print:
        return XK_Print;
    case Qt::Key_Pause:
        return XK_Pause;
    default:
        return NoSymbol;
    }
}

KeySym keysymForCharacter(char32_t c) {
    if (c == U'\n' || c == U'\r')
        return XK_Return;
    if (c == U'\t')
        return XK_Tab;
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff))
        return KeySym(c);
    return 0x01000000 + KeySym(c); // the Unicode keysym range
}

struct KeyPlace {
    KeyCode code = 0;
    bool shift = false;
};

// Key codes without any keysym, free to bind a missing keysym to.
void findSpareCodes(Connection& c) {
    c.spareKnown = true;
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(c.display, &min, &max);
    KeySym* map = XGetKeyboardMapping(c.display, KeyCode(min), max - min + 1, &perCode);
    if (!map)
        return;
    for (int code = max; code >= min; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - min) * perCode + i] == NoSymbol;
        if (empty)
            c.spare.append(KeyCode(code));
    }
    XFree(map);
}

KeyPlace placeOf(Connection& c, KeySym sym) {
    if (sym == NoSymbol)
        return {};
    if (const KeyCode code = XKeysymToKeycode(c.display, sym)) {
        if (XkbKeycodeToKeysym(c.display, code, 0, 0) == sym)
            return {code, false};
        if (XkbKeycodeToKeysym(c.display, code, 0, 1) == sym)
            return {code, true};
    }
    if (const auto known = c.scratch.constFind(sym); known != c.scratch.constEnd())
        return {known.value(), false};
    if (!c.spareKnown)
        findSpareCodes(c);
    if (c.spare.isEmpty()) {
        // All used: take back the oldest binding of this module.
        if (c.scratch.isEmpty())
            return {};
        const auto oldest = c.scratch.begin();
        c.spare.append(oldest.value());
        c.scratch.erase(oldest);
    }
    const KeyCode code = c.spare.takeFirst();
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(c.display, code, 2, both, 1);
    // The binding stays: undoing it right away could reach a client before it has read the
    // key, which would then see the old meaning.
    XSync(c.display, False);
    c.scratch.insert(sym, code);
    return {code, false};
}

void fakeKey(Display* d, KeyCode code, bool down) {
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

// Modifier keys in the order they go down (and reverse order up).
QList<KeySym> modifierSyms(Qt::KeyboardModifiers modifiers) {
    QList<KeySym> syms;
    if (modifiers.testFlag(Qt::ControlModifier))
        syms.append(XK_Control_L);
    if (modifiers.testFlag(Qt::AltModifier))
        syms.append(XK_Alt_L);
    if (modifiers.testFlag(Qt::MetaModifier))
        syms.append(XK_Super_L);
    if (modifiers.testFlag(Qt::ShiftModifier))
        syms.append(XK_Shift_L);
    return syms;
}

bool strokeKeysym(Connection& c, KeySym sym, Qt::KeyboardModifiers modifiers) {
    const KeyPlace place = placeOf(c, sym);
    if (!place.code)
        return false;
    if (place.shift)
        modifiers |= Qt::ShiftModifier;
    QList<KeyCode> held;
    for (const KeySym m : modifierSyms(modifiers))
        if (const KeyCode code = XKeysymToKeycode(c.display, m)) {
            fakeKey(c.display, code, true);
            held.append(code);
        }
    fakeKey(c.display, place.code, true);
    fakeKey(c.display, place.code, false);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        fakeKey(c.display, *it, false);
    XSync(c.display, False);
    return true;
}

bool isViewable(Display* d, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

bool XTestAvailable() {
    return xtestDisplay() != nullptr;
}

bool FocusWindow(quint64 window) {
    Display* d = connection().display;
    if (!d || !window)
        return false;
    ErrorTrap trap(d);
    const auto w = Window(window);
    if (!isViewable(d, w))
        return false;
    XRaiseWindow(d, w);
    const Window root = DefaultRootWindow(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed =
        XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && count > 0;
    if (data)
        XFree(data);
    if (managed) {
        // Source 2: a request on behalf of the user, which window managers honour for any
        // window; they ignore focus changes made behind their back.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
    return true;
}

bool FocusWindowWithCaption(const QString& caption) {
    return FocusWindow(FindWindowWithCaption(caption));
}

bool WindowHasFocus(quint64 window) {
    Display* d = connection().display;
    if (!d || !window)
        return false;
    ErrorTrap trap(d);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const Window root = DefaultRootWindow(d);
    for (int depth = 0; focus > PointerRoot && focus != root && depth < 64; ++depth) {
        if (focus == Window(window))
            return true;
        Window r = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, focus, &r, &parent, &children, &n))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

bool SendKeyEvent(int qtKey, bool down, Qt::KeyboardModifiers keypad) {
    Connection& c = connection();
    if (!xtestDisplay())
        return false;
    const KeyPlace place = placeOf(c, keysymFor(qtKey, keypad & Qt::KeypadModifier));
    if (!place.code)
        return false;
    fakeKey(c.display, place.code, down);
    XSync(c.display, False);
    return true;
}

bool SendKeyStroke(int qtKey, Qt::KeyboardModifiers modifiers) {
    Connection& c = connection();
    if (!xtestDisplay())
        return false;
    return strokeKeysym(c, keysymFor(qtKey, modifiers), modifiers & ~Qt::KeypadModifier);
}

bool TypeText(const QString& text) {
    Connection& c = connection();
    if (!xtestDisplay())
        return false;
    bool all = true;
    for (const char32_t ch : text.toUcs4())
        all = strokeKeysym(c, keysymForCharacter(ch), Qt::NoModifier) && all;
    return all;
}

bool ClickAt(const QPoint& screenPoint, Qt::MouseButton button) {
    Display* d = xtestDisplay();
    if (!d)
        return false;
    unsigned int number = 1;
    switch (button) {
    case Qt::LeftButton:
        number = 1;
        break;
    case Qt::MiddleButton:
        number = 2;
        break;
    case Qt::RightButton:
        number = 3;
        break;
    default:
        return false;
    }
    XTestFakeMotionEvent(d, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    XTestFakeButtonEvent(d, number, True, CurrentTime);
    XTestFakeButtonEvent(d, number, False, CurrentTime);
    XSync(d, False);
    return true;
}

} // namespace platform
