// SPDX-License-Identifier: MIT
// What gets the focus in a pane's page, and moving the focused field into a part of the pane.
#include "pane_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using test_support::WaitUntil;

namespace {

// A field far below the fold that counts its focus events.
const QString LongPage =
    uR"HTML(<html><body style="margin:0;font-size:30px"><h1>top</h1><div style="height:2500px"></div>
    <input id="f" type="text" onfocus="window.focusCount = (window.focusCount || 0) + 1">
    </body></html>)HTML"_s;

class PaneFocusTest : public webtest::PaneTest {
protected:
    void SetUp() override {
        webtest::PaneTest::SetUp();
        m_pane->activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return m_pane->isActiveWindow(); }));
    }
    QString focusState() {
        return evaluate(*m_pane, u"(document.activeElement ? document.activeElement.tagName : '')"
                                 " + ' ' + scrollY + ' ' + (window.focusCount || 0)"_s)
            .toString();
    }
};

// The toolkit gives a widget its focus "by Tab" when a window becomes active with nothing
// focused; the engine took that as a Tab into the page and focused (and scrolled to) the first
// field.
TEST_F(PaneFocusTest, FocusByTabDoesNotFocusThePagesFirstField) {
    ASSERT_TRUE(load(*m_pane, page(u"long.htm"_s, LongPage)));
    QWidget* input = m_pane->inputWidget();
    ASSERT_NE(input, nullptr);
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        input->clearFocus();
        ASSERT_TRUE(WaitUntil([&] { return !input->hasFocus(); }));
        input->setFocus(reason);
        ASSERT_TRUE(WaitUntil([&] { return input->hasFocus(); }));
        EXPECT_EQ(focusState(), u"BODY 0 0"_s) << reason;
    }
    // The page still has the keyboard focus: a Tab key typed into it reaches the field.
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_TRUE(WaitUntil([&] { return focusState().startsWith(u"INPUT"_s); }))
        << focusState().toStdString();
    EXPECT_TRUE(focusState().endsWith(u" 1"_s)) << focusState().toStdString();
}

struct KeepCase {
    const char* name;
    int fieldTop;   // in the page, CSS pixels
    int pageHeight; // of the document
    int scrolledTo; // before the call
    int bandTop, bandBottom;
};

// The pane is 800 x 600; the field is 40 pixels high.
TEST_F(PaneFocusTest, FocusedFieldIsMovedIntoTheBandAndBack) {
    const KeepCase cases[] = {
        {"long page, field under a keyboard at the bottom: scrolls", 420, 3000, 0, 0, 340},
        {"short page, field under a keyboard at the bottom: shifts", 420, 600, 0, 0, 340},
        {"field under a keyboard at the top, page at its top: shifts down", 390, 3000, 0, 404, 600},
        {"field under a keyboard at the top, page scrolled: scrolls back", 1390, 3000, 1000, 404,
         600},
        {"field already free: nothing moves", 100, 3000, 0, 0, 340},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(*m_pane, page(u"keep.htm"_s,
                                       u"<html><body style='margin:0'><div style='height:%1px'>"
                                       "<input id='f' style='position:absolute;left:10px;top:%2px;"
                                       "height:40px;box-sizing:border-box'></div></body></html>"_s
                                           .arg(c.pageHeight)
                                           .arg(c.fieldTop))));
        evaluate(*m_pane,
                 u"scrollTo(0, %1); document.getElementById('f').focus(); 0"_s.arg(c.scrolledTo));
        QRect reported;
        bool answered = false;
        m_pane->keepFocusedElementWithin(c.bandTop, c.bandBottom, [&](QRect r) {
            reported = r;
            answered = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return answered; }));
        const QVariantList seen =
            evaluate(*m_pane, u"(() => { const r = document.getElementById('f')"
                              ".getBoundingClientRect(); return [r.top, r.bottom]; })()"_s)
                .toList();
        ASSERT_EQ(seen.size(), 2);
        const double top = seen[0].toDouble(), bottom = seen[1].toDouble();
        EXPECT_GE(top, c.bandTop);
        EXPECT_LE(bottom, c.bandBottom);
        EXPECT_EQ(reported.top(), qRound(top));
        EXPECT_EQ(reported.height(), 40);
        if (c.fieldTop - c.scrolledTo >= c.bandTop &&
            c.fieldTop - c.scrolledTo + 40 <= c.bandBottom) {
            EXPECT_EQ(qRound(top), c.fieldTop - c.scrolledTo) << "a free field stays put";
        }

        // Taken back: the document is where scrolling alone left it.
        m_pane->releaseFocusedElementShift();
        EXPECT_EQ(evaluate(*m_pane, u"document.documentElement.style.transform"_s).toString(),
                  QString());
    }
}

TEST_F(PaneFocusTest, NothingFocusedNothingMoves) {
    ASSERT_TRUE(load(*m_pane, page(u"long.htm"_s, LongPage)));
    QRect reported(1, 1, 1, 1);
    bool answered = false;
    m_pane->keepFocusedElementWithin(0, 100, [&](QRect r) {
        reported = r;
        answered = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return answered; }));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(focusState(), u"BODY 0 0"_s);
}

} // namespace
