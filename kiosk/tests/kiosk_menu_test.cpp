// SPDX-License-Identifier: MIT
// The kiosk window's menu panel in this process: pictures, actions, cursor pad and logo.
#include "kiosk/menu/menu_rules.h"
#include "kiosk/tests/menu_idle_fixture.h"
#include "kiosk/tests/fake_services.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace menu_idle_test;

namespace {

// Returns null when no child with that name exists or when the child is not a QLabel.
QLabel* control(KioskForm& form, const QString& name) {
    return form.findChild<QLabel*>(name);
}
QLabel* button(KioskForm& form, int i) {
    return control(form, QStringLiteral("imgBtn%1").arg(i));
}
QLabel* pad(KioskForm& form, int i) {
    return control(form, QStringLiteral("imgCur%1").arg(i));
}

bool shows(QLabel* label, const QImage& picture) {
    // Both sides go through QPixmap, so a format change from the pixmap round trip cannot cause a
    // false mismatch. A null picture never matches.
    return !picture.isNull() && label->pixmap().toImage() == QPixmap::fromImage(picture).toImage();
}

// QTest presses and releases at the widget's centre, which counts as a click inside it.
void tap(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton);
    QTest::mouseRelease(w, Qt::LeftButton);
}

// The window after its start page has loaded.
struct LoadedKiosk {
    explicit LoadedKiosk(const QMap<QString, QString>& overrides = {},
                         KioskServices services = {})
        : folder(overrides) {
        form = std::make_unique<KioskForm>(folder.path(), QString(), std::move(services));
        // ok is true only if Load succeeds and, within 15 seconds, the pane reaches start.htm with
        // the idle clock running.
        ok = form->Load() && waitUntil(
                                 [&] {
                                     return form->mainPane()->LocationURL() ==
                                                folder.pageUrl(QStringLiteral("start.htm")) &&
                                            form->idleClockRunning();
                                 },
                                 15000);
    }
    ~LoadedKiosk() { form->close(); }
    QString location() const { return form->mainPane()->LocationURL(); }

    ProgramFolder folder;
    std::unique_ptr<KioskForm> form;
    bool ok = false;
};

// Collects the keys that reach the page.
class KeyLog : public QObject {
public:
    QList<std::pair<int, QEvent::Type>> keys;

protected:
    // Returns false so that every key still reaches the page after it has been logged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            keys.append({static_cast<QKeyEvent*>(event)->key(), event->type()});
        return false;
    }
};

} // namespace

TEST(KioskMenu, ButtonPicturesFollowTheirState) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    const SkinLists& skins = k.form->skins();
    for (int i : {0, 6, 13, 15}) {
        QLabel* b = button(*k.form, i);
        k.form->SetButtonPicture(i, menu::Disabled);
        EXPECT_FALSE(b->isEnabled()) << i;
        // Button i takes entry i + 1 of each picture list; for example, button 13 uses ilDEnb[14],
        // ilEnb[14] and ilOn[14].
        EXPECT_TRUE(shows(b, skins.ilDEnb.at(i + 1))) << i;
        k.form->SetButtonPicture(i, menu::Normal);
        EXPECT_TRUE(b->isEnabled()) << i;
        EXPECT_TRUE(shows(b, skins.ilEnb.at(i + 1))) << i;
        k.form->SetButtonPicture(i, menu::Pressed);
        EXPECT_TRUE(shows(b, skins.ilOn.at(i + 1))) << i;
        EXPECT_EQ(k.form->pressedButton(), i);
    }
    // Out of range and unknown states change nothing.
    const QImage before = button(*k.form, 0)->pixmap().toImage();
    // State 7 is not a known state, and indexes -1 and 16 lie outside buttons 0 to 15.
    k.form->SetButtonPicture(0, 7);
    k.form->SetButtonPicture(-1, menu::Normal);
    k.form->SetButtonPicture(16, menu::Normal);
    EXPECT_EQ(button(*k.form, 0)->pixmap().toImage(), before);
}

TEST(KioskMenu, PressShowsThePressedPictureAndReleaseRestoresIt) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    const SkinLists& skins = k.form->skins();
    QLabel* b = button(*k.form, 4);
    k.form->SetButtonPicture(4, menu::Normal);
    QTest::mousePress(b, Qt::LeftButton);
    EXPECT_EQ(k.form->pressedButton(), 4);
    EXPECT_TRUE(shows(b, skins.ilOn.at(5)));
    // Released outside: no click, but the picture comes back.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(k.form->pressedButton(), menu::NonePressed);
    EXPECT_TRUE(shows(b, skins.ilEnb.at(5)));
    EXPECT_EQ(k.location(), k.folder.pageUrl(QStringLiteral("start.htm")));

    // Cursor pad p is expected to report 50 + p while pressed, show ilCur[p + 5] when pressed and
    // ilCur[p + 1] when released.
    for (int p = 0; p < 4; ++p) {
        QTest::mousePress(pad(*k.form, p), Qt::LeftButton);
        EXPECT_EQ(k.form->pressedButton(), 50 + p);
        EXPECT_TRUE(shows(pad(*k.form, p), skins.ilCur.at(p + 5))) << p;
        QTest::mouseRelease(pad(*k.form, p), Qt::LeftButton);
        EXPECT_EQ(k.form->pressedButton(), menu::NonePressed);
        EXPECT_TRUE(shows(pad(*k.form, p), skins.ilCur.at(p + 1))) << p;
    }
}

TEST(KioskMenu, DisabledButtonsDoNothing) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    // A disabled label is expected to record no press. The 500 ms wait gives any navigation time
    // to show up.
    k.form->SetButtonPicture(4, menu::Disabled);
    tap(button(*k.form, 4));
    EXPECT_EQ(k.form->pressedButton(), menu::NonePressed);
    QTest::qWait(500);
    EXPECT_EQ(k.location(), k.folder.pageUrl(QStringLiteral("start.htm")));
}

TEST(KioskMenu, NavigationButtonsMoveThePane) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    const QString start = k.folder.pageUrl(QStringLiteral("start.htm"));
    const QString home = k.folder.pageUrl(QStringLiteral("home.htm"));
    // Enables the button and resets the idle count before each tap, so an idle time-out cannot
    // change the page during the wait.
    const auto press = [&](int i) {
        k.form->SetButtonPicture(i, menu::Normal);
        k.form->ResetIdle();
        tap(button(*k.form, i));
        // The button is usable again once its action has run.
        EXPECT_TRUE(button(*k.form, i)->isEnabled()) << i;
    };

    press(menu::Home);
    ASSERT_TRUE(waitUntil([&] { return k.location() == home; }, 10000));

    press(menu::Back);
    ASSERT_TRUE(waitUntil([&] { return k.location() == start; }, 10000));

    press(menu::Forward);
    ASSERT_TRUE(waitUntil([&] { return k.location() == home; }, 10000));

    // Reload raises a navigation of the same page.
    int navigations = 0;
    // A direct connection counts the navigation inside the emitting call, without relying on a
    // queued delivery.
    QObject::connect(
        k.form->mainPane(), &platform::BrowserPane::BeforeNavigate2, k.form.get(),
        [&](const QString&, bool*) { ++navigations; }, Qt::DirectConnection);
    press(menu::Reload);
    ASSERT_TRUE(waitUntil([&] { return navigations == 1; }, 10000));
    // Stop is expected to leave the page that is already loaded unchanged.
    press(menu::Stop);
    EXPECT_EQ(k.location(), home);
}

TEST(KioskMenu, TextSizeButtonCyclesThroughFiveSteps) {
    // FontSize 0 selects the first step, 0.8. Each tap moves one step on, and after step 4 it
    // wraps back to 0.
    LoadedKiosk k({{QStringLiteral("FontSize "), QStringLiteral("0")}});
    ASSERT_TRUE(k.ok);
    const double factors[] = {0.8, 0.9, 1.0, 1.2, 1.4};
    ASSERT_DOUBLE_EQ(k.form->mainPane()->zoomFactor(), factors[0]);
    const int expected[] = {1, 2, 3, 4, 0};
    for (int step : expected) {
        k.form->SetButtonPicture(menu::TextSize, menu::Normal);
        tap(button(*k.form, menu::TextSize));
        EXPECT_EQ(k.form->settings().FontSize, step);
        EXPECT_DOUBLE_EQ(k.form->mainPane()->zoomFactor(), factors[step]) << step;
    }
}

TEST(KioskMenu, WindowButtonsCallTheirEntryPoints) {
    QStringList calls;
    KioskForm* form = nullptr;
    KioskServices services;
    kiosk_test::FakeTouchPads pads;
    pads.openUrlWindow = [&] { calls << QStringLiteral("url"); };
    services.touchPads = kiosk_test::handOut<TouchPads, kiosk_test::FakeTouchPads, KioskForm>(pads);
    kiosk_test::FakePrintService print;
    // form is only assigned after the kiosk is built. By the time the print button is tapped it
    // points at the live form, and the idle count is expected to be 0.
    print.openPrintWindow = [&] {
        // The log line is written before the print window opens.
        calls << QStringLiteral("print ") + QString::number(form->idleCount());
    };
    services.printing =
        kiosk_test::handOut<printing::PrintService, kiosk_test::FakePrintService,
                            printing::PrintHost>(print);
    services.writeAccessLog = [&](const QString& text) { calls << text; };
    kiosk_test::FakeCallTerminal call;
    call.callButton = [&](videocall::CallButton which) {
        calls << QStringLiteral("call %1").arg(int(which));
    };
    services.videocall = kiosk_test::handOut<videocall::CallTerminal, kiosk_test::FakeCallTerminal,
                                             videocall::CallHost>(call);
    LoadedKiosk k({}, std::move(services));
    ASSERT_TRUE(k.ok);
    form = k.form.get();
    // Each button is shown explicitly before the tap, so the test does not depend on which buttons
    // the settings show.
    for (int i :
         {int(menu::UrlEntry), int(menu::Print), int(menu::CallStart), int(menu::CallEnd)}) {
        k.form->SetButtonPicture(i, menu::Normal);
        button(*k.form, i)->show();
        tap(button(*k.form, i));
        EXPECT_TRUE(k.form->logNextNavigation()) << i;
        // Only the URL window's page comes without the page sound.
        EXPECT_EQ(k.form->suppressPageSound(), i == menu::UrlEntry) << i;
    }
    const QString start = k.folder.pageUrl(QStringLiteral("start.htm"));
    // The expected order is: the URL window, then the access log line with the current page, then
    // the print window, then call buttons 0 and 1 for CallStart and CallEnd.
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("url"), QStringLiteral("印刷ボタン押下    URL= ") + start,
                           QStringLiteral("print 0"), QStringLiteral("call 0"),
                           QStringLiteral("call 1")}));
}

TEST(KioskMenu, QuitButtonEndsTheKiosk) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    bool ended = false;
    QObject::connect(k.form.get(), &KioskForm::ended, k.form.get(), [&] { ended = true; });
    k.form->SetButtonPicture(menu::Quit, menu::Normal);
    button(*k.form, menu::Quit)->show();
    tap(button(*k.form, menu::Quit));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(k.form->isVisible());
}

TEST(KioskMenu, ProgramButtonStartsItsProgramAndComesBack) {
    // "Button 10" set to True shows button index 9. Its program is taken from ButtonAction[0].
    LoadedKiosk k({{QStringLiteral("Button 10"), QStringLiteral("True")}});
    ASSERT_TRUE(k.ok);
    const QString program =
        k.folder.writeProgram(QStringLiteral("program.sh"), QStringLiteral("ran.txt"));
    // The written program creates ran.txt, which the test waits for as proof that it started.
    k.form->settings().ButtonAction[0] = program;
    QLabel* b = button(*k.form, 9);
    ASSERT_TRUE(b->isVisible());
    k.form->SetButtonPicture(9, menu::Normal);
    tap(b);
    EXPECT_TRUE(
        waitUntil([&] { return QFile::exists(k.folder.file(QStringLiteral("ran.txt"))); }, 5000));
    EXPECT_TRUE(k.form->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(k.form->pressedButton(), menu::NonePressed);
    EXPECT_TRUE(shows(b, k.form->skins().ilEnb.at(10)));

    // A program that cannot start leaves the kiosk as it was.
    k.form->settings().ButtonAction[0] = k.folder.file(QStringLiteral("missing"));
    tap(b);
    EXPECT_TRUE(k.form->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(k.form->pressedButton(), menu::NonePressed);
}

TEST(KioskMenu, CursorPadSendsArrowStrokesToThePage) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    QWidget* input = k.form->mainPane()->inputWidget();
    ASSERT_NE(input, nullptr);
    KeyLog log;
    input->installEventFilter(&log);
    struct Case {
        int pad;
        int key;
        int strokes;
    } cases[] = {
        {0, Qt::Key_Up, 1}, {1, Qt::Key_Down, 1}, {2, Qt::Key_Right, 4}, {3, Qt::Key_Left, 4}};
    for (const Case& c : cases) {
        log.keys.clear();
        tap(pad(*k.form, c.pad));
        ASSERT_EQ(log.keys.size(), 2 * c.strokes) << c.pad;
        for (int n = 0; n < c.strokes; ++n) {
            EXPECT_EQ(log.keys[2 * n], std::make_pair(c.key, QEvent::KeyPress)) << c.pad;
            EXPECT_EQ(log.keys[2 * n + 1], std::make_pair(c.key, QEvent::KeyRelease)) << c.pad;
        }
    }
    input->removeEventFilter(&log);
}

TEST(KioskMenu, DownPadScrollsALongPage) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    k.folder.writePage(QStringLiteral("long.htm"), QStringLiteral("long"),
                       QStringLiteral("<div style='height:5000px;width:5000px'>x</div>"));
    k.form->NavigateSpecial(k.folder.pageUrl(QStringLiteral("long.htm")));
    ASSERT_TRUE(
        waitUntil([&] { return k.location().endsWith(QStringLiteral("long.htm")); }, 10000));
    QTest::qWait(300);
    double scrolled = 0;
    // Keeps tapping Down until scrollY is above 0, because the page may not accept keys at first.
    // runJavaScript delivers its result asynchronously, so each round waits 200 ms before
    // checking.
    ASSERT_TRUE(waitUntil(
        [&] {
            tap(pad(*k.form, 1));
            k.form->mainPane()->runJavaScript(QStringLiteral("window.scrollY"),
                                              [&](const QVariant& v) { scrolled = v.toDouble(); });
            QTest::qWait(200);
            return scrolled > 0;
        },
        10000));
}

TEST(KioskMenu, LogoMovesThePanelToTheOtherSide) {
    LoadedKiosk k;
    ASSERT_TRUE(k.ok);
    QLabel* logo = control(*k.form, QStringLiteral("imgLogo"));
    QWidget* panel = k.form->findChild<QWidget*>(QStringLiteral("frmPallet"));
    ASSERT_FALSE(k.form->menuOnLeft());
    tap(logo);
    EXPECT_TRUE(k.form->menuOnLeft());
    EXPECT_EQ(panel->x(), 0);
    tap(logo);
    EXPECT_FALSE(k.form->menuOnLeft());
    EXPECT_EQ(panel->geometry().right(), k.form->width() - 1);
    // Not while the page is hidden (the call screen shows).
    k.form->mainPane()->hide();
    tap(logo);
    EXPECT_FALSE(k.form->menuOnLeft());
}

TEST(KioskMenu, CallMenuSwapsTheButtons) {
    // Buttons 5 and 9 only: home in slot 0, quit in slot 1.
    QMap<QString, QString> only;
    // Only buttons 5 and 9 are shown, which are indexes 4 and 8 and fill slots 0 and 1.
    for (int n = 1; n <= 14; ++n)
        only.insert(QStringLiteral("Button %1").arg(n),
                    n == 5 || n == 9 ? QStringLiteral("True") : QStringLiteral("False"));
    LoadedKiosk k(only);
    ASSERT_TRUE(k.ok);
    const auto visible = [&] {
        QList<int> shown;
        for (int i = 0; i < 16; ++i) {
            if (button(*k.form, i)->isVisible())
                shown << i;
        }
        return shown;
    };
    ASSERT_EQ(visible(), (QList<int>{4, 8}));
    // Call button 15 waits in slot 1, the same slot as button 8, so the two share a y position.
    EXPECT_EQ(button(*k.form, 8)->y(), button(*k.form, 15)->y());

    // The call menu is expected to show only buttons 14 and 15, both disabled, and to hide the
    // cursor pad.
    k.form->SetCallMenu(true);
    EXPECT_EQ(visible(), (QList<int>{14, 15}));
    for (int i : {14, 15}) {
        EXPECT_FALSE(button(*k.form, i)->isEnabled());
        EXPECT_TRUE(shows(button(*k.form, i), k.form->skins().ilDEnb.at(i + 1)));
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(pad(*k.form, p)->isVisible());

    // Leaving the call menu is expected to restore the shown buttons and the cursor pad.
    k.form->SetCallMenu(false);
    EXPECT_EQ(visible(), (QList<int>{4, 8}));
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(pad(*k.form, p)->isVisible());
}
