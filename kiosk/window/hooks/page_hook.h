// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

class QTouchEvent;
class QWidget;
namespace key_delivery {
class KeyDelivery;
}
namespace platform {
class BrowserPane;
}

// Sees every mouse, key, wheel, touch and drag event of the kiosk's windows before the
// window (and the browser engine) does, and keeps the visitor inside the page: right clicks
// only when allowed, no middle or side buttons, no hardware keys except F1 (help) and
// Ctrl+N (maintenance exit), no zoom gestures, nothing dropped onto the page. Key strokes of
// the kiosk's own keyboards are not hardware keys and pass (input/key_delivery.h).
class PageHook : public QObject {
    Q_OBJECT
public:
    // What the hook does to the kiosk window; every member may be left empty.
    struct Actions {
        std::function<void()> resetIdle;
        // A pointer release outside the page: put a pressed menu picture back.
        std::function<void()> releasePressedControl;
        // A left release in the page: the next navigation is logged and plays its sound.
        std::function<void()> pageReleased;
        std::function<bool()> rightClickAllowed;
        // F1 and Ctrl+N on a hardware keyboard.
        std::function<void()> help;
        std::function<void()> exit;
    };

    // Hardware keys: taken (the kiosk's state) or passed (the operator's settings editor).
    enum KeyMode : int { PassKeys = 0, TakeKeys = 2 };

    // delivery records the page and presses for the touch pads and tells synthesised input
    // apart; it outlives the hook.
    PageHook(platform::BrowserPane* page, key_delivery::KeyDelivery& delivery, Actions actions,
             QObject* parent = nullptr);
    ~PageHook() override;

    // Watching starts and stops for the whole application.
    void setOn(bool on);
    bool isOn() const { return m_on; }
    // Other values than the KeyMode ones leave the mode as it is.
    void setKeyMode(int mode);
    int keyMode() const { return m_keyMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isPage(const QWidget* widget) const;
    bool rightClickAllowed() const;
    QWidget* pageWindow(QWidget* receiver) const;
    bool pageMouse(QWidget* widget, QEvent* event);
    bool pageTouch(QWidget* widget, QTouchEvent* touch);
    bool hardwareKey(QWidget* widget, QEvent* event);

    QPointer<platform::BrowserPane> m_page;
    key_delivery::KeyDelivery& m_delivery;
    Actions m_actions;
    bool m_on = false;
    int m_keyMode = TakeKeys;
    QPointer<QWidget> m_exitBox;
};
