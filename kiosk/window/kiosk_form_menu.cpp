// SPDX-License-Identifier: MIT
// The menu panel of the kiosk window: button pictures, button actions, cursor pad, logo.
#include "kiosk_form.h"

#include "kiosk/menu/menu_rules.h"
#include "kiosk/system/program_launch.h"
#include "kiosk/window/picture_button.h"
#include "kiosk/window/touch_pads.h"
#include "printing/print_service.h"
#include "videocall/call_terminal.h"
#include "platform/desktop/sound.h"
#include "platform/web/browser_pane.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Restores a pressed picture when the pointer is let go over a menu control, before the
// control's click runs; the page hook does the same for releases over the page.
class ReleaseWatcher : public QObject {
public:
    // The form parents the watcher, so it lives as long as the form; connectMenu installs this one
    // instance on every menu button and cursor pad.
    explicit ReleaseWatcher(KioskForm* form) : QObject(form), m_form(form) {}

protected:
    // The base filter's result is returned, so the release goes on to the control and its click
    // still follows.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            m_form->ReleasePressedControl();
        return QObject::eventFilter(watched, event);
    }

private:
    KioskForm* m_form;
};

// Values outside the four arrows give Qt::Key_unknown.
Qt::Key keyOf(menu::Arrow arrow) {
    switch (arrow) {
    case menu::Arrow::Up:
        return Qt::Key_Up;
    case menu::Arrow::Down:
        return Qt::Key_Down;
    case menu::Arrow::Right:
        return Qt::Key_Right;
    case menu::Arrow::Left:
        return Qt::Key_Left;
    }
    return Qt::Key_unknown;
}

// Press and release are sent synchronously and without modifiers, so the target has handled the
// whole stroke before this returns.
void sendKeyStroke(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

// A press plays the click sound and shows the pressed picture, which also records the button in
// m_pressedButton; the release then restores that picture through the watcher before the click
// runs the action.
void KioskForm::connectMenu() {
    auto* watcher = new ReleaseWatcher(this);
    for (int i = 0; i < menu::ButtonCount; ++i) {
        m_imgBtn[i]->installEventFilter(watcher);
        connect(m_imgBtn[i], &PictureButton::pressed, this, [this, i] {
            PlayButtonSound();
            SetButtonPicture(i, menu::Pressed);
        });
        connect(m_imgBtn[i], &PictureButton::clicked, this, [this, i] { menuButtonClick(i); });
    }
    for (int pad = 0; pad < 4; ++pad) {
        m_imgCur[pad]->installEventFilter(watcher);
        connect(m_imgCur[pad], &PictureButton::pressed, this, [this, pad] { cursorPadDown(pad); });
        connect(m_imgCur[pad], &PictureButton::clicked, this, [this, pad] { cursorPadClick(pad); });
    }
    connect(m_imgLogo, &PictureButton::pressed, this, &KioskForm::PlayButtonSound);
    connect(m_imgLogo, &PictureButton::clicked, this, &KioskForm::logoClick);
}

// An empty sound path plays nothing.
void KioskForm::PlayButtonSound() {
    const QString& path = m_context.settings().MediaPaths[media_path::BtnClickSnd];
    if (!path.isEmpty())
        platform::PlaySoundFile(path);
}

// An out-of-range index or unknown state is ignored. Picture lists are read one past the button
// index, so button 0 takes entry 1. Pressed changes no enabled state and marks the button as the
// one to release later.
void KioskForm::SetButtonPicture(int index, int state) {
    if (index < 0 || index >= menu::ButtonCount)
        return;
    const PictureList* list = nullptr;
    switch (state) {
    case menu::Normal:
        m_imgBtn[index]->setEnabled(true);
        list = &m_context.skins().ilEnb;
        break;
    case menu::Pressed:
        list = &m_context.skins().ilOn;
        m_pressedButton = index;
        break;
    case menu::Disabled:
        m_imgBtn[index]->setEnabled(false);
        list = &m_context.skins().ilDEnb;
        break;
    default:
        return;
    }
    // A set with a hole keeps the button's previous picture.
    const QImage picture = list->at(index + 1);
    if (!picture.isNull())
        m_imgBtn[index]->setPicture(picture);
}

// Codes from PadPressedBase up stand for cursor pads: with base B, code B+2 restores pad 2's
// normal picture. Codes of B+4 or more restore nothing, but the marker is still cleared.
void KioskForm::ReleasePressedControl() {
    if (m_pressedButton == menu::NonePressed)
        return;
    if (m_pressedButton >= menu::PadPressedBase) {
        const int pad = m_pressedButton - menu::PadPressedBase;
        if (pad < 4) {
            const QImage picture = m_context.skins().ilCur.at(menu::PadNormalPicture(pad));
            if (!picture.isNull())
                m_imgCur[pad]->setPicture(picture);
        }
    } else {
        SetButtonPicture(m_pressedButton, menu::Normal);
    }
    m_pressedButton = menu::NonePressed;
}

// In call mode the configurable buttons and pads are hidden and only the two call buttons show,
// disabled. Leaving it shows just the layout slots marked in use whose button index is in range.
void KioskForm::SetCallMenu(bool on) {
    if (on) {
        for (int i = 0; i < menu::ConfigurableButtons; ++i)
            m_imgBtn[i]->hide();
        for (PictureButton* pad : m_imgCur)
            pad->hide();
        for (int i : {menu::CallStart, menu::CallEnd}) {
            SetButtonPicture(i, menu::Disabled);
            m_imgBtn[i]->show();
        }
        return;
    }
    m_imgBtn[menu::CallStart]->hide();
    m_imgBtn[menu::CallEnd]->hide();
    for (const kiosk_layout::MenuSlot& slot : m_layout.menuSlots) {
        if (slot.inUse && slot.button >= 0 && slot.button < menu::ButtonCount)
            m_imgBtn[slot.button]->show();
    }
    for (PictureButton* pad : m_imgCur)
        pad->show();
}

// The button stays disabled while its action runs and is enabled again afterwards. The two flags
// are reset first so that actions can set the sound flag again.
void KioskForm::menuButtonClick(int index) {
    PictureButton* button = m_imgBtn[index];
    button->setEnabled(false);
    ResetIdle();
    m_suppressPageSound = false;
    m_logNextNavigation = true;
    runButtonAction(index);
    button->setEnabled(true);
}

void KioskForm::runButtonAction(int index) {
    switch (index) {
    case menu::Back:
        // Back, Forward, Home and URL entry set the sound flag after menuButtonClick cleared it.
        m_suppressPageSound = true;
        m_webBrowser1->GoBack();
        break;
    case menu::Forward:
        m_suppressPageSound = true;
        m_webBrowser1->GoForward();
        break;
    case menu::Stop:
        m_webBrowser1->Stop();
        break;
    case menu::Reload:
        m_webBrowser1->Refresh();
        break;
    case menu::Home:
        m_suppressPageSound = true;
        NavigateSpecial(m_context.settings().HomeURL);
        break;
    case menu::UrlEntry:
        m_suppressPageSound = true;
        if (m_touchPads)
            m_touchPads->OpenUrlWindow();
        break;
    case menu::TextSize:
        // The new size is stored in the settings before it is applied.
        m_context.settings().FontSize = menu::NextTextSize(m_context.settings().FontSize);
        ApplyTextSize();
        break;
    case menu::Print: {
        // The log line is a fixed label followed by the current page address; an injected log
        // writer takes the place of WriteAccessLog.
        const QString line = QStringLiteral("印刷ボタン押下") + QStringLiteral("    URL= ") +
                             m_webBrowser1->LocationURL();
        if (m_services.writeAccessLog)
            m_services.writeAccessLog(line);
        else
            WriteAccessLog(line);
        if (m_printService)
            m_printService->OpenPrintWindow();
        break;
    }
    case menu::Quit:
        ResetIdle();
        close();
        break;
    case menu::CallStart:
    case menu::CallEnd:
        // Without a call terminal both call buttons do nothing.
        if (m_callTerminal)
            m_callTerminal->CallButtonClick(index == menu::CallStart ? videocall::CallButton::Call
                                                                     : videocall::CallButton::EndCall);
        break;
    default:
        // Program buttons pick their command by offset: button FirstProgram+2 runs
        // ButtonAction[2]. Events are processed after lowering so the kiosk is already below other
        // windows before StartAndWait. Afterwards the button's normal picture is set and the
        // pressed marker cleared.
        if (index >= menu::FirstProgram && index <= menu::LastProgram) {
            AttachToProgramWindow(true);
            QCoreApplication::processEvents();
            kiosk_system::StartAndWait(m_context.settings().ButtonAction[index - menu::FirstProgram], this,
                                       m_savedDoubleClickTime);
            AttachToProgramWindow(false);
            QCoreApplication::processEvents();
            SetButtonPicture(index, menu::Normal);
            m_pressedButton = menu::NonePressed;
        }
        break;
    }
}

// The desktop of this platform offers no window to adopt the kiosk as a child; sinking the
// kiosk below every other window gives the started program (and any dialog it opens) the
// screen in the same way, and raising it again afterwards brings the kiosk back.
void KioskForm::AttachToProgramWindow(bool on) {
    if (on) {
        lower();
    } else {
        raise();
        activateWindow();
    }
}

// The pad is recorded as PadPressedBase plus its number, which ReleasePressedControl decodes.
void KioskForm::cursorPadDown(int pad) {
    PlayButtonSound();
    m_pressedButton = pad + menu::PadPressedBase;
    const QImage picture = m_context.skins().ilCur.at(menu::PadPressedPicture(pad));
    if (!picture.isNull())
        m_imgCur[pad]->setPicture(picture);
}

// The pad's arrow is sent as many times as StrokesFor gives. With no input widget no keys are
// sent, but the normal picture is still restored.
void KioskForm::cursorPadClick(int pad) {
    ResetIdle();
    const menu::PadStrokes strokes = menu::StrokesFor(pad);
    if (QWidget* target = m_webBrowser1->inputWidget()) {
        for (int n = 0; n < strokes.count; ++n)
            sendKeyStroke(target, keyOf(strokes.arrow));
    }
    const QImage picture = m_context.skins().ilCur.at(menu::PadNormalPicture(pad));
    if (!picture.isNull())
        m_imgCur[pad]->setPicture(picture);
}

// Taps are ignored while the main pane is hidden; the new menu position is derived from the
// panel's current x.
void KioskForm::logoClick() {
    if (!m_webBrowser1->isVisible())
        return;
    SetMenuPosition(menu::LogoTapPosition(m_frmPallet->x()));
}
