// SPDX-License-Identifier: MIT
#include "kiosk/window/hooks/page_hook.h"

#include "input/key_delivery.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

void call(const std::function<void()>& f) {
    if (f)
        f();
}

bool isMouseButtonEvent(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

} // namespace

PageHook::PageHook(platform::BrowserPane* page, key_delivery::KeyDelivery& delivery,
                   Actions actions, QObject* parent)
    : QObject(parent), m_page(page), m_delivery(delivery), m_actions(std::move(actions)) {}

PageHook::~PageHook() {
    setOn(false);
}

void PageHook::setOn(bool on) {
    if (on == m_on || !qApp)
        return;
    m_on = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void PageHook::setKeyMode(int mode) {
    if (mode == PassKeys || mode == TakeKeys)
        m_keyMode = mode;
}

bool PageHook::isPage(const QWidget* widget) const {
    return m_page && (widget == m_page || m_page->isAncestorOf(widget));
}

bool PageHook::eventFilter(QObject* watched, QEvent* event) {
    // Window-system events reach a QWindow first and then its widget: only the widget's
    // delivery counts, so each message is seen once.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();

    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        call(m_actions.resetIdle);
        return hardwareKey(widget, event);
    case QEvent::InputMethod:
        // Only the kiosk's own input method writes into the page; a desktop one would be a
        // hardware keyboard by another door.
        return isPage(widget) && !m_delivery.synthesising();
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A file or link dropped onto the page would open it.
        if (!isPage(widget))
            return false;
        event->ignore();
        return true;
    case QEvent::ContextMenu:
        return isPage(widget) && !rightClickAllowed();
    case QEvent::Wheel:
        call(m_actions.resetIdle);
        // Ctrl with the wheel zooms the page.
        return isPage(widget) &&
               static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
    case QEvent::NativeGesture:
        call(m_actions.resetIdle);
        return isPage(widget);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        call(m_actions.resetIdle);
        return isPage(widget) && pageTouch(widget, static_cast<QTouchEvent*>(event));
    case QEvent::MouseMove:
        call(m_actions.resetIdle);
        if (isPage(widget))
            m_delivery.setLastPageWindow(pageWindow(widget));
        return false;
    default:
        break;
    }
    if (!isMouseButtonEvent(type))
        return false;

    call(m_actions.resetIdle);
    if (isPage(widget))
        return pageMouse(widget, event);
    if (type == QEvent::MouseButtonRelease)
        call(m_actions.releasePressedControl);
    return false;
}

// The widget the engine takes keys on, whichever of its parents an event bubbled up to: key
// delivery and the input method compare it with the focus widget.
QWidget* PageHook::pageWindow(QWidget* receiver) const {
    QWidget* input = m_page ? m_page->inputWidget() : nullptr;
    return input ? input : receiver;
}

bool PageHook::rightClickAllowed() const {
    const bool allowed = m_actions.rightClickAllowed && m_actions.rightClickAllowed();
    // The settings editor may have changed the setting since the pane was told.
    if (m_page && m_page->contextMenuAllowed() != allowed)
        m_page->setContextMenuAllowed(allowed);
    return allowed;
}

bool PageHook::pageMouse(QWidget* widget, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    m_delivery.setLastPageWindow(pageWindow(widget));
    switch (mouse->button()) {
    case Qt::LeftButton:
        if (event->type() == QEvent::MouseButtonRelease) {
            call(m_actions.pageReleased);
        } else {
            m_delivery.setLastPress(mouse->globalPosition().toPoint());
            // A touch elsewhere ends the composition in the field it was made in.
            if (!m_delivery.synthesising())
                m_delivery.commitPending();
        }
        return false;
    case Qt::RightButton:
        return !rightClickAllowed();
    default:
        // Middle button (opens links in new windows, pastes), side buttons (history).
        return true;
    }
}

// A touch screen's finger reaches the engine as touch events, not as a mouse: the first
// finger down and up are the left press and release of the page.
bool PageHook::pageTouch(QWidget* widget, QTouchEvent* touch) {
    // A second finger is a pinch: the page's own zoom.
    if (touch->pointCount() > 1)
        return true;
    m_delivery.setLastPageWindow(pageWindow(widget));
    if (touch->type() == QEvent::TouchBegin) {
        if (touch->pointCount() == 1)
            m_delivery.setLastPress(touch->point(0).globalPosition().toPoint());
        m_delivery.commitPending();
    } else if (touch->type() == QEvent::TouchEnd) {
        call(m_actions.pageReleased);
    }
    return false;
}

bool PageHook::hardwareKey(QWidget* widget, QEvent* event) {
    if (m_keyMode == PassKeys || !event->spontaneous() || m_delivery.synthesising())
        return false;
    // The operator answers the exit box with the keyboard as well.
    if (m_exitBox && (widget == m_exitBox || m_exitBox->isAncestorOf(widget)))
        return false;
    // The print helper confirms the browser's print dialogs with the Enter key.
    if (widget->window()->property(platform::BrowserPane::PrintDialogProperty).toBool())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() != QEvent::KeyPress || key->isAutoRepeat())
        return true;
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key->key() == Qt::Key_F1) {
        call(m_actions.help);
    } else if (key->key() == Qt::Key_N && mods == Qt::ControlModifier && !m_exitBox) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Lumikio"), QStringLiteral("70919"),
                        QMessageBox::Ok);
        m_exitBox = &box;
        box.exec();
        m_exitBox = nullptr;
        call(m_actions.exit);
    }
    return true;
}
