// SPDX-License-Identifier: MIT
#include "platform/desktop/x11_windows.h"
#include "tests/support/wait.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace {

using test_support::WaitUntil;

// Records that a close request arrived and accepts it, so tests can see that a close reached Qt as
// a close event.
class ClosableWidget : public QWidget {
public:
    bool closeRequested = false;

protected:
    // Accepting the event lets the widget hide, which one test waits for.
    void closeEvent(QCloseEvent* event) override {
        closeRequested = true;
        event->accept();
    }
};

// Captions unique per run: other test programs share the display.
QString uniqueCaption(const QString& stem) {
    // Eight characters of a random UUID make a clash with another program's caption unlikely.
    return stem + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// A second connection of the test's own, to look at the server the way another client does.
class Probe {
public:
    // Opens a connection of its own to DISPLAY; d is null when that fails, and tests check this
    // before using the probe.
    Probe() : d(XOpenDisplay(nullptr)) {}
    ~Probe() {
        if (d)
            XCloseDisplay(d);
    }
    QList<Atom> state(Window w) {
        QList<Atom> result;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 1024 items of _NET_WM_STATE as atoms; a window without the property gives an
        // empty list.
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 1024, False,
                               XA_ATOM, &type, &format, &count, &after, &data) == Success &&
            data) {
            // Xlib hands back 32-bit format properties as arrays of long, which is why the data is
            // read as unsigned long.
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                result.append(Atom(atoms[i]));
            XFree(data);
        }
        return result;
    }
    // The root's children from the bottom of the stack to the top.
    QList<Window> stack() {
        QList<Window> result;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i)
                result.append(children[i]);
            // Only the list of children is used and freed; the root and parent are ignored.
            XFree(children);
        }
        return result;
    }
    Atom above() { return XInternAtom(d, "_NET_WM_STATE_ABOVE", False); }
    Display* d;
};

// Expands to a bare if statement that skips the test, so it must come first, before anything needs
// the display.
#define REQUIRE_DISPLAY()                                                                          \
    if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                    \
    GTEST_SKIP() << "needs an X display"

} // namespace

TEST(X11Windows, FindsAndClosesAnUnshownWidgetByItsJapaneseCaption) {
    REQUIRE_DISPLAY();
    ASSERT_TRUE(platform::X11Available());
    const QString caption = uniqueCaption(QStringLiteral("字幕テスト"));
    ClosableWidget widget;
    widget.setWindowTitle(caption);
    // winId creates the native window without showing it, so the lookup has to find unmapped
    // windows too.
    widget.winId();
    ASSERT_TRUE(WaitUntil([&] { return platform::WindowWithCaptionExists(caption); }));
    // A caption one character short or one character long must not match, so a match needs the
    // exact caption.
    EXPECT_FALSE(platform::WindowWithCaptionExists(caption.left(caption.size() - 1)));
    EXPECT_FALSE(platform::WindowWithCaptionExists(caption + QStringLiteral("x")));
    EXPECT_FALSE(platform::WindowWithCaptionExists(QString()));

    ASSERT_TRUE(platform::CloseWindowWithCaption(caption));
    EXPECT_TRUE(WaitUntil([&] { return widget.closeRequested; }));
    // A caption no window has is expected to give false.
    EXPECT_FALSE(platform::CloseWindowWithCaption(uniqueCaption(QStringLiteral("無い"))));
}

TEST(X11Windows, FindsAShownWidgetAndItsProcess) {
    REQUIRE_DISPLAY();
    const QString caption = uniqueCaption(QStringLiteral("表示中 "));
    ClosableWidget widget;
    widget.setWindowTitle(caption);
    widget.resize(120, 80);
    widget.show();
    ASSERT_TRUE(WaitUntil([&] { return platform::WindowWithCaptionExists(caption); }));
    const QList<quint64> mine = platform::TopLevelWindowsOfProcess(qint64(getpid()));
    EXPECT_TRUE(mine.contains(quint64(widget.winId())));
    // The parent process owns none of this widget's windows.
    EXPECT_FALSE(
        platform::TopLevelWindowsOfProcess(qint64(getppid())).contains(quint64(widget.winId())));

    ASSERT_TRUE(platform::CloseWindowWithCaption(caption));
    EXPECT_TRUE(WaitUntil([&] { return widget.closeRequested && !widget.isVisible(); }));
}

TEST(X11Windows, TopmostOfAnUnmappedWindowIsWrittenToItsState) {
    REQUIRE_DISPLAY();
    Probe probe;
    ASSERT_TRUE(probe.d);
    QWidget widget;
    // The widget is never shown, so its window stays unmapped when SetTopmost is applied.
    const auto w = Window(widget.winId());
    ASSERT_TRUE(WaitUntil(
        [&] { return platform::TopLevelWindowsOfProcess(qint64(getpid())).contains(quint64(w)); }));
    platform::SetTopmost(w, true);
    EXPECT_TRUE(probe.state(w).contains(probe.above()));
    // Setting topmost a second time must not add a second ABOVE atom.
    platform::SetTopmost(w, true);
    EXPECT_EQ(probe.state(w).count(probe.above()), 1);
    platform::SetTopmost(w, false);
    EXPECT_FALSE(probe.state(w).contains(probe.above()));
}

// With no window manager nobody acts on the state request, so the window is raised as well.
TEST(X11Windows, TopmostRaisesAMappedWindow) {
    REQUIRE_DISPLAY();
    Probe probe;
    ASSERT_TRUE(probe.d);
    QWidget lower;
    QWidget upper;
    lower.setWindowTitle(uniqueCaption(QStringLiteral("下")));
    upper.setWindowTitle(uniqueCaption(QStringLiteral("上")));
    lower.show();
    upper.show();
    const Window l = lower.winId();
    const Window u = upper.winId();
    // Waits until upper is above lower, the order expected when each newly mapped window goes on
    // top with no window manager.
    ASSERT_TRUE(WaitUntil([&] {
        const auto s = probe.stack();
        return s.contains(l) && s.contains(u) && s.indexOf(u) > s.indexOf(l);
    })) << "the test needs a display without a window manager";
    // Asking for the lower window to be topmost is expected to put it above the upper one.
    platform::SetTopmost(l, true);
    EXPECT_TRUE(WaitUntil([&] {
        const auto s = probe.stack();
        return s.indexOf(l) > s.indexOf(u);
    }));
}

// A window that has gone away between lookup and use must not end the program.
TEST(X11Windows, VanishedWindowsAreHarmless) {
    REQUIRE_DISPLAY();
    Probe probe;
    ASSERT_TRUE(probe.d);
    // The window is created and destroyed on the probe connection and then synced, so its id is
    // already gone on the server when SetTopmost uses it.
    const Window gone =
        XCreateSimpleWindow(probe.d, DefaultRootWindow(probe.d), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(probe.d, gone);
    XSync(probe.d, False);
    platform::SetTopmost(gone, true);
    platform::SetTopmost(gone, false);
    // Later calls still answer normally after the stale id was used.
    EXPECT_TRUE(platform::X11Available());
    EXPECT_FALSE(platform::WindowWithCaptionExists(uniqueCaption(QStringLiteral("none"))));
}

TEST(X11Windows, ViewableAndActivation) {
    REQUIRE_DISPLAY();
    Probe probe;
    ASSERT_TRUE(probe.d);
    QWidget hidden;
    // winId without show gives a native but unmapped window, which must not count as viewable.
    const auto h = quint64(hidden.winId());
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    const auto f = quint64(first.winId());
    const auto s = quint64(second.winId());
    ASSERT_TRUE(
        WaitUntil([&] { return platform::WindowIsViewable(f) && platform::WindowIsViewable(s); }));
    EXPECT_FALSE(platform::WindowIsViewable(h));
    EXPECT_FALSE(platform::WindowIsViewable(0));

    // Reads the input focus through the probe's connection, the way another client sees it.
    auto focused = [&] {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(probe.d, &w, &revert);
        return quint64(w);
    };
    // Activating the second window and then the first shows that focus moves each time, not just
    // that the last-shown window holds it.
    platform::ActivateWindow(s);
    EXPECT_TRUE(WaitUntil([&] { return focused() == s; }));
    platform::ActivateWindow(f);
    EXPECT_TRUE(WaitUntil([&] { return focused() == f; }));
    platform::ActivateWindow(h); // not viewable: ignored, no error
    EXPECT_EQ(focused(), f);
}

TEST(X11Windows, ViewableLookupMovesAndClosesByHandle) {
    REQUIRE_DISPLAY();
    const QString caption = uniqueCaption(QStringLiteral("通話する"));
    ClosableWidget widget;
    widget.setWindowTitle(caption);
    widget.resize(120, 80);
    widget.winId();
    ASSERT_TRUE(WaitUntil([&] { return platform::FindWindowWithCaption(caption) != 0; }));
    // Created but never shown: not on screen.
    EXPECT_EQ(platform::FindViewableWindowWithCaption(caption), 0u);
    widget.show();
    quint64 w = 0;
    // The assignment inside the condition keeps the found handle for the steps after the wait.
    ASSERT_TRUE(WaitUntil([&] { return (w = platform::FindViewableWindowWithCaption(caption)); }));
    platform::MoveWindow(w, QPoint(37, 41));
    // With no window manager, the position passed to MoveWindow is expected to become the widget's
    // top-left corner.
    EXPECT_TRUE(WaitUntil([&] { return widget.geometry().topLeft() == QPoint(37, 41); }));
    widget.hide();
    // Hiding unmaps the window, so the viewable lookup finds nothing again while the handle stays
    // usable for CloseWindow.
    EXPECT_TRUE(WaitUntil([&] { return platform::FindViewableWindowWithCaption(caption) == 0; }));
    EXPECT_TRUE(platform::CloseWindow(w));
    EXPECT_TRUE(WaitUntil([&] { return widget.closeRequested; }));
    // Handle 0 is expected to be refused.
    EXPECT_FALSE(platform::CloseWindow(0));
}
