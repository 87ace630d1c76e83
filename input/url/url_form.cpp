// SPDX-License-Identifier: MIT
#include "url_form.h"

#include "common/bgr_colour.h"
#include "input/common/fade_window.h"
#include "input/common/key_sender.h"
#include "input/common/pad_key.h"
#include "input/common/popup_host.h"
#include "input/keyboard/keyboard_layout.h"
#include "input/url/url_pad.h"
#include "common/kiosk_module.h"
#include "platform/file_lookup.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <cmath>

void UrlTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Taken back on the next turn: refusing the change inside the event confuses the toolkit.
    QTimer::singleShot(0, this, [this] {
        // Checked again when the timer fires, so a hidden pad never grabs the focus, and nothing
        // happens if the focus has already come back.
        if (isVisible() && !hasFocus()) {
            window()->activateWindow();
            setFocus(Qt::OtherFocusReason);
        }
    });
}

// Builds the frame, title label, address box and 84 keys. Their positions, pictures and the window
// size come later from layOut and showPictures, which Open calls.
UrlForm::UrlForm(PopupHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_host(host) {
    setWindowTitle(QStringLiteral("UrlForm"));
    m_shape2 = new QFrame(this);
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    m_shape2->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label1 = new QLabel(QStringLiteral("ＵＲＬ入力"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_tUrl = new UrlTextBox(this);
    m_tUrl->setObjectName(QStringLiteral("TUrl"));
    m_baseFontPoints = 12;

    // Every key is unfocusable, so a tap never takes the focus from the address box. A press shows
    // the pressed picture and plays the sound, a release restores the picture, and a click does
    // the key's work. Small, large and digit keys have double-click repeat on; letters, symbols
    // and the go button have it off.
    const auto make = [this](Kind kind, int index, const QString& name, bool repeats) {
        auto* k = new PadKey(this);
        k->setObjectName(name);
        k->setDoubleClickRepeats(repeats);
        k->setFocusPolicy(Qt::NoFocus);
        connect(k, &PadKey::pressed, this, [this, kind, index] { down(kind, index); });
        connect(k, &PadKey::released, this, &UrlForm::release);
        connect(k, &PadKey::clicked, this, [this, kind, index] { click(kind, index); });
        return k;
    };
    for (int i = 0; i < url_pad::SmallCount; ++i)
        m_imgBtnSS[i] = make(Small, i, QStringLiteral("imgBtnSS%1").arg(i), true);
    for (int i = 0; i < url_pad::LargeCount; ++i)
        m_imgBtnL[i] = make(Large, i, QStringLiteral("imgBtnL%1").arg(i), true);
    for (int i = 0; i < url_pad::LetterCount; ++i)
        m_imgBtnSA[i] = make(Letter, i, QStringLiteral("imgBtnSA%1").arg(i), false);
    for (int i = 0; i < url_pad::SymbolCount; ++i)
        m_imgBtnSK[i] = make(Symbol, i, QStringLiteral("imgBtnSK%1").arg(i), false);
    for (int i = 0; i < url_pad::DigitCount; ++i)
        m_imgBtnSN[i] = make(Digit, i, QStringLiteral("imgBtnSN%1").arg(i), true);
    m_imgBtnLL = make(GoKey, 0, QStringLiteral("imgBtnLL"), false);
}

UrlForm::~UrlForm() = default;

void UrlForm::layOut() {
    using design::ToPixels;
    // Scales only off the design screen. The width factor comes from the work area but the height
    // factor from the full screen height, and every control goes through the same factors.
    const bool scale =
        url_pad::NeedsScaling(kiosk_module::ScreenWidth(), kiosk_module::ScreenHeight());
    m_factors =
        scale ? design::ScreenFactors(kiosk_module::WorkAreaWidth(), kiosk_module::ScreenHeight())
              : design::Factors{};
    const auto place = [this](QWidget* w, const design::TwipRect& r) {
        w->setGeometry(ToPixels(design::ScaleControl(r, m_factors, 1, 1, 1, 1)));
    };
    place(m_shape2, url_pad::Shape2);
    place(m_label1, url_pad::Label1);
    place(m_tUrl, url_pad::TUrl);
    place(m_imgBtnLL, url_pad::imgBtnLL);
    for (int i = 0; i < url_pad::SmallCount; ++i)
        place(m_imgBtnSS[i], url_pad::SmallButtonRect(i));
    for (int i = 0; i < url_pad::LargeCount; ++i)
        place(m_imgBtnL[i], url_pad::LargeButtonRect(i));
    for (int i = 0; i < url_pad::LetterCount; ++i)
        place(m_imgBtnSA[i], url_pad::LetterRect(i));
    for (int i = 0; i < url_pad::SymbolCount; ++i)
        place(m_imgBtnSK[i], url_pad::SymbolRect(i));
    for (int i = 0; i < url_pad::DigitCount; ++i)
        place(m_imgBtnSN[i], url_pad::DigitRect(i));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // The base 12 points times the horizontal factor, so the label and the box scale with the
    // pad's width.
    font.setPointSizeF(m_baseFontPoints * m_factors.horizontal);
    m_label1->setFont(font);
    m_tUrl->setFont(font);
    const design::TwipRect border = design::ScaleControl(url_pad::Shape2, m_factors, 1, 1, 1, 1);
    // The scaled border plus FrameTwips (30) in each dimension. Open reads width() and height()
    // from this to place the pad, so layOut must run first.
    setFixedSize(ToPixels(border.width + url_pad::FrameTwips),
                 ToPixels(border.height + url_pad::FrameTwips));
}

void UrlForm::applyOpacity(int opacity) {
    // CornerPixels (123) is multiplied by each factor separately and rounded to whole pixels.
    kiosk_module::SetTranslucentWindow(
        this, opacity, int(std::lround(url_pad::CornerPixels * m_factors.horizontal)),
        int(std::lround(url_pad::CornerPixels * m_factors.vertical)), true);
}

// Skin lists hold the normal picture of key i at i + 1, and down() reads the pressed pictures
// further along the same list. Letters take theirs from the capitals list or the small-letter
// list, by the current mode.
QImage UrlForm::normalPicture(Kind kind, int index) const {
    const SkinLists& s = m_host.skins();
    switch (kind) {
    case Small:
        return s.urlilBtnSS.at(index + 1);
    case Large:
        return s.urlilBtnL.at(index + 1);
    case Letter:
        return (m_capitalLetters ? s.ilBtnSA2 : s.ilBtnSA).at(index + 1);
    case Symbol:
        return s.ilBtnSK.at(index + 1);
    case Digit:
        return s.ilBtnSN.at(index + 1);
    case GoKey:
        return s.urlilBtnLL.at(1);
    default:
        return {};
    }
}

void UrlForm::showPictures() {
    m_imgBtnLL->setPicture(normalPicture(GoKey, 0));
    for (int i = 0; i < url_pad::SmallCount; ++i)
        m_imgBtnSS[i]->setPicture(normalPicture(Small, i));
    for (int i = 0; i < url_pad::LargeCount; ++i)
        m_imgBtnL[i]->setPicture(normalPicture(Large, i));
    for (int i = 0; i < url_pad::LetterCount; ++i)
        m_imgBtnSA[i]->setPicture(normalPicture(Letter, i));
    for (int i = 0; i < url_pad::SymbolCount; ++i)
        m_imgBtnSK[i]->setPicture(normalPicture(Symbol, i));
    for (int i = 0; i < url_pad::DigitCount; ++i)
        m_imgBtnSN[i]->setPicture(normalPicture(Digit, i));
}

void UrlForm::Open() {
    if (m_open) {
        m_tUrl->setText(QStringLiteral("http://"));
        m_tUrl->setFocus(Qt::OtherFocusReason);
        m_tUrl->end(false);
        return;
    }
    m_open = true;
    // Stays true through the fade, so a Close arriving then is only recorded; it runs once
    // opened() has been emitted.
    m_opening = true;
    m_closeRequested = false;
    kiosk_module::SetTopmost(this, true);
    m_host.suspendIdle();

    layOut();
    const int screenWidth = design::ToPixels(kiosk_module::ScreenWidth());
    const int screenHeight = design::ToPixels(kiosk_module::ScreenHeight());
    // Set fully transparent, with events flushed, before the window is shown.
    applyOpacity(0);
    QCoreApplication::processEvents();

    // Reset to small letters on each opening, so the letter pictures and the mode buttons agree.
    m_capitalLetters = false;
    showPictures();
    QPalette pal = m_shape2->palette();
    pal.setColor(QPalette::WindowText, bgr::ToQColor(m_host.borderColor()));
    m_shape2->setPalette(pal);
    // With the menu on the left the pad goes to the right edge, otherwise to the left edge; either
    // way it rests on the bottom of the screen.
    move(m_host.menuOnLeft() ? screenWidth - width() : 0, screenHeight - height());

    m_pressedKind = None;
    m_pressedIndex = None;
    // A silent press of the small-letters button marks the active mode. Its pressed picture stays,
    // since release() leaves mode buttons alone, and the capitals button goes back to its normal
    // picture.
    down(Small, url_pad::SmallLetters, false);

    m_tUrl->clear();
    show();
    raise();
    activateWindow();
    const int opacity = m_host.popupOpacity();
    // The fade is given a check on m_closeRequested; afterwards the stored opacity is applied
    // exactly.
    input::FadeWindow(this, tick::UrlFade, 15, opacity - 10, true,
                      [this] { return m_closeRequested; });
    applyOpacity(opacity);

    m_tUrl->setText(QStringLiteral("http://"));
    m_tUrl->setFocus(Qt::OtherFocusReason);
    type({{pad::End}});
    m_opening = false;
    emit opened();
    if (m_closeRequested)
        Close();
}

void UrlForm::Close() {
    // Does nothing when the pad is closed or already closing, and while Open is still running only
    // records the request.
    if (!m_open || m_closing)
        return;
    if (m_opening) {
        m_closeRequested = true;
        return;
    }
    // Guards against a second Close delivered through processEvents during the fade-out.
    m_closing = true;
    input::FadeWindow(this, tick::UrlFade, m_host.popupOpacity(), 15, false);
    applyOpacity(0);
    QCoreApplication::processEvents();
    hide();
    // Restores the picture of any key still held, leaving a mode button as it is, and clears the
    // record so the next opening starts with nothing held.
    release();
    m_open = false;
    m_closing = false;
    // Pairs with suspendIdle in Open.
    m_host.resumeIdle();
    emit closed();
}

void UrlForm::type(const pad::Strokes& strokes) {
    pad::SendStrokes(m_tUrl, strokes);
}

// Records the held key for release() and shows its pressed picture: small keys at index + 7, large
// at + 10, letters at + 27, symbols at + 33, digits at + 11, the go button at 2. Example: pressing
// Capitals (4) shows picture 11 and puts SmallLetters back to picture 6, its normal one (5 + 1).
void UrlForm::down(Kind kind, int index, bool sound) {
    if (sound)
        m_host.playButtonSound();
    m_pressedKind = kind;
    m_pressedIndex = index;
    const SkinLists& s = m_host.skins();
    switch (kind) {
    case Small:
        m_imgBtnSS[index]->setPicture(s.urlilBtnSS.at(index + 7));
        if (index == url_pad::Capitals)
            m_imgBtnSS[url_pad::SmallLetters]->setPicture(s.urlilBtnSS.at(6));
        else if (index == url_pad::SmallLetters)
            m_imgBtnSS[url_pad::Capitals]->setPicture(s.urlilBtnSS.at(5));
        break;
    case Large:
        m_imgBtnL[index]->setPicture(s.urlilBtnL.at(index + 10));
        break;
    case Letter:
        m_imgBtnSA[index]->setPicture((m_capitalLetters ? s.ilBtnSA2 : s.ilBtnSA).at(index + 27));
        break;
    case Symbol:
        m_imgBtnSK[index]->setPicture(s.ilBtnSK.at(index + 33));
        break;
    case Digit:
        m_imgBtnSN[index]->setPicture(s.ilBtnSN.at(index + 11));
        break;
    case GoKey:
        m_imgBtnLL->setPicture(s.urlilBtnLL.at(2));
        break;
    default:
        break;
    }
}

void UrlForm::release() {
    const auto kind = Kind(m_pressedKind);
    const int i = m_pressedIndex;
    // The capitals and small-letter buttons show which letters the pad types.
    const bool modeButton = kind == Small && (i == url_pad::Capitals || i == url_pad::SmallLetters);
    // None (99) is not a key kind, so a release with nothing held changes no picture.
    if (kind != None && !modeButton) {
        PadKey* key = kind == Small    ? m_imgBtnSS[i]
                      : kind == Large  ? m_imgBtnL[i]
                      : kind == Letter ? m_imgBtnSA[i]
                      : kind == Symbol ? m_imgBtnSK[i]
                      : kind == Digit  ? m_imgBtnSN[i]
                                       : m_imgBtnLL;
        key->setPicture(normalPicture(kind, i));
    }
    m_pressedKind = None;
    m_pressedIndex = None;
}

void UrlForm::click(Kind kind, int index) {
    switch (kind) {
    case Small:
        if (index == url_pad::MoreOpaque || index == url_pad::MoreTransparent) {
            // The opacity steps act only when WindowsVersionCode() returns more than 4. The new
            // value is stored in the host as well as applied.
            if (kiosk_module::WindowsVersionCode() > 4) {
                const int opacity =
                    keyboard::StepOpacity(m_host.popupOpacity(), index == url_pad::MoreOpaque);
                m_host.setPopupOpacity(opacity);
                applyOpacity(opacity);
            }
        } else if (index == url_pad::Capitals || index == url_pad::SmallLetters) {
            // Only the letters are repainted; the mode buttons' own pictures were set when the
            // press began in down().
            m_capitalLetters = index == url_pad::Capitals;
            for (int i = 0; i < url_pad::LetterCount; ++i)
                m_imgBtnSA[i]->setPicture(normalPicture(Letter, i));
        } else {
            type(url_pad::SmallStrokes(index));
        }
        break;
    case Large:
        // Back and the six address fragments type strokes; clear and close act on the form.
        if (index == url_pad::ClearButton)
            m_tUrl->clear();
        else if (index == url_pad::CloseButton)
            Close();
        else
            type(url_pad::LargeStrokes(index));
        break;
    case Letter:
        type(url_pad::LetterStrokes(index, m_capitalLetters));
        break;
    case Symbol:
        type(url_pad::SymbolStrokes(index));
        break;
    case Digit:
        type(url_pad::DigitStrokes(index));
        break;
    case GoKey:
        go();
        break;
    default:
        break;
    }
}

// Every outcome closes the pad, Go::Close included. Navigation receives TypedAddress(text), while
// the error page gets the raw text.
void UrlForm::go() {
    const QString text = m_tUrl->text();
    switch (url_pad::DecideGo(text, m_host.locationUrl(), platform::fileExistsAnyCase)) {
    case url_pad::Go::ErrorPage:
        m_host.showErrorPage(text);
        break;
    case url_pad::Go::Reload:
        m_host.refresh();
        break;
    case url_pad::Go::Navigate:
        m_host.navigateSpecial(url_pad::TypedAddress(text));
        break;
    case url_pad::Go::Close:
        break;
    }
    Close();
}
