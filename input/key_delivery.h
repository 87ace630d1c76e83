// SPDX-License-Identifier: MIT
#pragma once
#include "input/input_method.h"

#include <QPoint>
#include <QString>

#include <memory>

class QWidget;
namespace platform::ime {
class KanaKanjiConverter;
}

// Key strokes synthesised by the touch keyboard and the URL pad, delivered as if typed on a
// hardware keyboard, and the kiosk's input method for the page.
//
// Synthesised events are sent, never posted through the window system, so they are not
// spontaneous: the page hook lets exactly these through and discards hardware keys.
namespace key_delivery {

namespace detail {
struct DeliveryState;
}

// One per kiosk window, which owns it and lends it to its page hook and touch pads; tests
// make their own.
class KeyDelivery {
public:
    KeyDelivery();
    ~KeyDelivery();
    KeyDelivery(const KeyDelivery&) = delete;
    KeyDelivery& operator=(const KeyDelivery&) = delete;

    // One key stroke (virtual key from input/key_table.h): Shift down when asked, key down,
    // key up, Shift up, to the widget that has the keyboard focus. While the input method is
    // open and the focus is in the page, the keys it takes compose text instead. Unknown codes
    // and no focus widget: nothing happens.
    void KeyStroke(int virtualKey, bool shift = false);

    // True while this object hands a key, composition or click to a widget: the page hook
    // lets composition events through only then, so a desktop input method cannot type into
    // the page.
    bool Synthesising() const;

    // ime::OpenIme opens the input method of the page last touched, ime::CloseIme closes it (the pending
    // text is committed into the field); other values change nothing. Before any page was
    // touched there is no page to switch, and the keys type plain letters.
    void SetImeOpen(int state);
    bool ImeOpen() const;
    // The pending (uncommitted) text, for tests and the keyboard's own display.
    QString ImePreedit() const;
    // Commits the pending text into the page and leaves the input method as it is: a touch
    // in the page ends the composition before the touch moves the focus (the page hook calls
    // it).
    void CommitPending();

    // A left click (press and release) at a screen position, given to the page last touched
    // as a hardware click would be; the field under it takes the focus. Nothing without a
    // page.
    void ClickAt(const QPoint& globalPos);
    // The same at the last press position in the page (the keyboard's opening).
    void ClickAtLastPress();

    // Recorded by the page hook for every page message (window) and every left press or
    // double click in the page (screen pixels). Never cleared.
    void SetLastPageWindow(QWidget* page);
    QWidget* LastPageWindow() const;
    void SetLastPress(const QPoint& globalPos);
    int LastPressX() const;
    int LastPressY() const;

    // The converter behind Convert; the default (Anthy) is created on the first Convert.
    void SetConverter(std::unique_ptr<platform::ime::KanaKanjiConverter> converter);

private:
    std::unique_ptr<detail::DeliveryState> m_state;
};

} // namespace key_delivery
