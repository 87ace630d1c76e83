// SPDX-License-Identifier: MIT
#include "keyboard_form.h"

#include "common/bgr_colour.h"
#include "input/common/fade_window.h"
#include "input/common/pad_key.h"
#include "input/common/popup_host.h"
#include "input/input_method.h"
#include "input/keyboard/key_tables.h"
#include "input/keyboard/keyboard_layout.h"
#include "common/kiosk_module.h"

#include <QApplication>
#include <QEvent>

#include <cmath>

namespace {
// m_pressedKind uses columns 1..18 for keys, so the small buttons take 0 and the large buttons 19,
// both outside that range.
constexpr int KindSmall = 0;
constexpr int KindLarge = 19;


bool isPageButton(int i) {
    return i >= keyboard::PageButton2 && i <= keyboard::PageButton6;
}
} // namespace

// Every control is wired the same way: a press shows its pressed picture and records it, any
// release restores whichever control was recorded, and a click sends the control's strokes or runs
// its action.
KeyboardForm::KeyboardForm(PopupHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_host(host) {
    // The page's field must keep the keyboard focus while keys are touched.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("KeyboardForm"));
    // The border frame lets touches pass through to the keys under it.
    m_shape1 = new QFrame(this);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int c = 1; c <= keyboard::ColumnCount; ++c) {
        for (int r = 0; r < keyboard::RowCount; ++r) {
            auto* k = new PadKey(this);
            // Names follow column then row; for example, column 3 row 0 is "imgKey3_0".
            k->setObjectName(QStringLiteral("imgKey%1_%2").arg(c).arg(r));
            connect(k, &PadKey::pressed, this, [this, c, r] { keyDown(c, r); });
            connect(k, &PadKey::released, this, &KeyboardForm::restorePressed);
            connect(k, &PadKey::clicked, this, [this, c, r] { keyClick(c, r); });
            m_imgKey[c - 1][r] = k;
        }
    }
    for (int i = 0; i < keyboard::LargeButtonCount; ++i) {
        auto* b = new PadKey(this);
        b->setObjectName(QStringLiteral("imgBtnL%1").arg(i));
        connect(b, &PadKey::pressed, this, [this, i] { largeDown(i); });
        connect(b, &PadKey::released, this, &KeyboardForm::restorePressed);
        connect(b, &PadKey::clicked, this, [this, i] { largeClick(i); });
        m_imgBtnL[i] = b;
    }
    for (int i = 0; i < keyboard::SmallButtonCount; ++i) {
        auto* b = new PadKey(this);
        b->setObjectName(QStringLiteral("imgBtnSS%1").arg(i));
        connect(b, &PadKey::pressed, this, [this, i] { smallDown(i); });
        connect(b, &PadKey::released, this, &KeyboardForm::restorePressed);
        connect(b, &PadKey::clicked, this, [this, i] { smallClick(i); });
        m_imgBtnSS[i] = b;
    }
}

KeyboardForm::~KeyboardForm() = default;

// The corner size scales with the same screen factors as the controls.
int KeyboardForm::cornerWidth() const {
    return int(std::lround(keyboard::CornerTwips * m_factors.horizontal));
}

int KeyboardForm::cornerHeight() const {
    return int(std::lround(keyboard::CornerTwips * m_factors.vertical));
}

void KeyboardForm::applyOpacity(int opacity) {
    kiosk_module::SetTranslucentWindow(this, opacity, cornerWidth(), cornerHeight(), true);
}

// The screen factors are read again on every call, so the next Open picks up a changed work area
// or screen height. Every control is scaled from its twip rectangle, and the window is fixed at
// the scaled border size.
void KeyboardForm::layOut() {
    using design::ScaleControl;
    using design::ToPixels;
    m_factors = design::ScreenFactors(kiosk_module::WorkAreaWidth(), kiosk_module::ScreenHeight());
    const auto& f = m_factors;
    m_shape1->setGeometry(ToPixels(ScaleControl(keyboard::Shape1, f, 1, 1, 1, 1)));
    for (int i = 0; i < keyboard::SmallButtonCount; ++i)
        m_imgBtnSS[i]->setGeometry(
            ToPixels(ScaleControl(keyboard::SmallButtonRect(i), f, 1, 1, 1, 1)));
    for (int i = 0; i < keyboard::LargeButtonCount; ++i)
        m_imgBtnL[i]->setGeometry(
            ToPixels(ScaleControl(keyboard::LargeButtonRect(i), f, 1, 1, 1, 1)));
    for (int c = 1; c <= keyboard::ColumnCount; ++c)
        for (int r = 0; r < keyboard::RowCount; ++r)
            m_imgKey[c - 1][r]->setGeometry(
                ToPixels(ScaleControl(keyboard::KeyRect(c, r), f, 1, 1, 1, 1)));
    const keyboard::TwipSize size = keyboard::WindowSize(f);
    setFixedSize(ToPixels(size.width), ToPixels(size.height));
}

// Records the focus owner before the keyboard is shown, so changeEvent can hand activation back to
// it.
void KeyboardForm::Open() {
    if (m_keyboardOpen)
        return;
    kiosk_module::SetTopmost(this, true);
    if (QWidget* active = QApplication::activeWindow(); active != this)
        m_focusOwner = active;
    m_keyboardOpen = true;
    m_opening = true;
    m_closeRequested = false;
    m_host.suspendIdle();

    // Layout must come before OpeningTop, which uses the new height().
    layOut();
    const QRect kiosk = m_host.kioskGeometry();
    const int top = keyboard::OpeningTop(
        m_host.lastPress().y(), kiosk_module::ScreenHeight(), design::ToTwips(kiosk.top()),
        design::ToTwips(kiosk.height()), design::ToTwips(height()));
    move(kiosk.left(), design::ToPixels(top));

    QPalette pal = m_shape1->palette();
    pal.setColor(QPalette::WindowText, bgr::ToQColor(m_host.borderColor()));
    m_shape1->setPalette(pal);

    // Setting page 0 makes the switch to page 2 look like a change: smallDown does not return
    // early, and ImeChangeForPage opens the input method.
    m_keyboardPage = 0;
    ShowFrameButtons();
    smallDown(keyboard::PageButton2, false);

    // The window is made fully transparent and events are processed before show(), so it does not
    // appear at full opacity before the fade starts.
    applyOpacity(0);
    QCoreApplication::processEvents();
    show();
    raise();
    const int opacity = m_host.popupOpacity();
    // Fades up to ten below the stored opacity and stops early once a close is requested;
    // applyOpacity then sets the exact value.
    input::FadeWindow(this, tick::KeyboardFade, 15, opacity - 10, true,
                      [this] { return m_closeRequested; });
    applyOpacity(opacity);

    m_host.setImeOpen(ime::OpenIme);
    m_host.returnFocusToPage();
    // m_opening must be false before the deferred Close, or Close would only set the request
    // again.
    m_opening = false;
    emit opened();
    // A page load that began while the keyboard faded in closes it now.
    if (m_closeRequested)
        Close();
}

// m_closing stops a second Close that arrives during the fade-out from running the steps twice.
void KeyboardForm::Close() {
    if (!m_keyboardOpen || m_closing)
        return;
    if (m_opening) {
        // Closing in the middle of the fade-in would leave the opening half done.
        m_closeRequested = true;
        return;
    }
    m_closing = true;
    input::FadeWindow(this, tick::KeyboardFade, m_host.popupOpacity(), 15, false);
    applyOpacity(0);
    QCoreApplication::processEvents();

    m_host.setImeOpen(ime::CloseIme);
    m_host.destroyCaret();
    m_keyboardOpen = false;
    m_host.resumeIdle();
    hide();
    // Clears any pressed picture left over, for example when a Close button was pressed and the
    // window was hidden before its release.
    restorePressed();
    m_closing = false;
    // Sent after hiding, so the page's focus moves on from the field the keyboard typed into.
    m_host.sendToPage({{pad::Tab}});
    emit closed();
}

void KeyboardForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Where the window system activates the keyboard all the same (a platform or window
    // manager that ignores the no-focus hint), the activation goes straight back, so the
    // page's field keeps the keys.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_focusOwner)
        m_focusOwner->activateWindow();
}

// Positions 1..7 and 1..9 hold the normal pictures; the pressed ones follow at i + 8 and i + 10.
void KeyboardForm::ShowFrameButtons() {
    const SkinLists& s = m_host.skins();
    for (int i = 0; i < keyboard::LargeButtonCount; ++i)
        m_imgBtnL[i]->setPicture(s.kbdilBtnL.at(i + 1));
    for (int i = 0; i < keyboard::SmallButtonCount; ++i)
        m_imgBtnSS[i]->setPicture(s.kbdilBtnSS.at(i + 1));
}

// Pages outside 2..6 are ignored. The input-method change uses the old page, so m_keyboardPage is
// updated last.
void KeyboardForm::SwitchPage(int page) {
    if (page < keyboard::FirstPage || page > keyboard::LastPage)
        return;
    const keyboard::ImeChange ime = keyboard::ImeChangeForPage(m_keyboardPage, page);
    if (ime.close)
        m_host.setImeOpen(ime::CloseIme);
    if (ime.open)
        m_host.setImeOpen(ime::OpenIme);
    const SkinLists& s = m_host.skins();
    for (int c = 1; c <= keyboard::ColumnCount; ++c)
        for (int r = 0; r < keyboard::RowCount; ++r)
            m_imgKey[c - 1][r]->setPicture(s.ilKey[c - 1].at(keyboard::NormalPicture(page, c, r)));
    m_keyboardPage = page;
}

void KeyboardForm::keyDown(int column, int row) {
    m_host.playButtonSound();
    m_imgKey[column - 1][row]->setPicture(
        m_host.skins().ilKey[column - 1].at(keyboard::PressedPicture(m_keyboardPage, column, row)));
    // The column is the kind, so restorePressed can tell a key from a button.
    m_pressedKind = column;
    m_pressedIndex = row;
}

void KeyboardForm::keyClick(int column, int row) {
    // Uses the page shown at click time.
    m_host.sendToPage(keyboard::KeyStrokes(m_keyboardPage, column, row));
}

void KeyboardForm::largeDown(int i) {
    m_host.playButtonSound();
    m_imgBtnL[i]->setPicture(m_host.skins().kbdilBtnL.at(i + 8));
    m_pressedKind = KindLarge;
    m_pressedIndex = i;
}

// Move toggles the window between the top of the screen and the bottom. Move and Close return
// before anything is sent. Enter mutes the page's own sound once, then falls through to send
// Return.
void KeyboardForm::largeClick(int i) {
    switch (i) {
    case keyboard::MoveButton: {
        const int top = keyboard::MovedTop(design::ToTwips(y()), kiosk_module::ScreenHeight(),
                                           design::ToTwips(height()));
        move(x(), design::ToPixels(top));
        return;
    }
    case keyboard::CloseButton:
        Close();
        return;
    case keyboard::EnterButton:
        m_host.suppressPageSoundOnce();
        break;
    default:
        break;
    }
    m_host.sendToPage(keyboard::LargeButtonStrokes(i, m_keyboardPage));
}

// A page button's press changes the page and leaves m_pressedKind unset, so the release that
// follows does not turn its pressed picture back. The other page buttons are reset to normal.
void KeyboardForm::smallDown(int i, bool sound) {
    if (sound)
        m_host.playButtonSound();
    const SkinLists& s = m_host.skins();
    m_imgBtnSS[i]->setPicture(s.kbdilBtnSS.at(i + 10));
    if (!isPageButton(i)) {
        m_pressedKind = KindSmall;
        m_pressedIndex = i;
        return;
    }
    // Page buttons act on the press and keep the pressed look as the selected page.
    if (i == m_keyboardPage)
        return;
    for (int j = keyboard::PageButton2; j <= keyboard::PageButton6; ++j)
        if (j != i)
            m_imgBtnSS[j]->setPicture(s.kbdilBtnSS.at(j + 1));
    SwitchPage(i);
}

// Opacity changes depend on WindowsVersionCode() above 4. The new value is stored with the host,
// so the next Open fades to it.
void KeyboardForm::smallClick(int i) {
    switch (i) {
    case keyboard::MoreOpaque:
    case keyboard::MoreTransparent:
        if (kiosk_module::WindowsVersionCode() > 4) {
            const int opacity =
                keyboard::StepOpacity(m_host.popupOpacity(), i == keyboard::MoreOpaque);
            m_host.setPopupOpacity(opacity);
            applyOpacity(opacity);
        }
        return;
    default:
        // Page buttons also end up here, but SmallButtonStrokes has no strokes for them.
        m_host.sendToPage(keyboard::SmallButtonStrokes(i));
    }
}

// Kind 1..18 is a key column, KindLarge a large button and KindSmall a small button; NonePressed
// restores nothing. Resetting to NonePressed makes a second release a no-op.
void KeyboardForm::restorePressed() {
    const SkinLists& s = m_host.skins();
    if (m_pressedKind >= 1 && m_pressedKind <= keyboard::ColumnCount) {
        const int c = m_pressedKind;
        m_imgKey[c - 1][m_pressedIndex]->setPicture(
            s.ilKey[c - 1].at(keyboard::NormalPicture(m_keyboardPage, c, m_pressedIndex)));
    } else if (m_pressedKind == KindLarge) {
        m_imgBtnL[m_pressedIndex]->setPicture(s.kbdilBtnL.at(m_pressedIndex + 1));
    } else if (m_pressedKind == KindSmall) {
        m_imgBtnSS[m_pressedIndex]->setPicture(s.kbdilBtnSS.at(m_pressedIndex + 1));
    }
    m_pressedKind = NonePressed;
    m_pressedIndex = NonePressed;
}
