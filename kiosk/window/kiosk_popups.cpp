// SPDX-License-Identifier: MIT
#include "kiosk_popups.h"

#include "input/key_delivery.h"
#include "input/keyboard/keyboard_form.h"
#include "input/url/url_form.h"
#include "kiosk/error_page/error_page.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/web/browser_pane.h"

#include <QTimer>

// Both pads are created here with this object as their host and are owned through unique_ptr, so
// they are destroyed with it. The window reference they reach through this object must stay valid
// until then.
KioskPopups::KioskPopups(KioskForm& kiosk)
    : m_kiosk(kiosk), m_keyboard(std::make_unique<KeyboardForm>(*this)),
      m_url(std::make_unique<UrlForm>(*this)) {}

KioskPopups::~KioskPopups() = default;

bool KioskPopups::KeyboardOpen() const {
    return m_keyboard->keyboardOpen();
}

// The pop-ups run fades in nested event loops; they start on the next turn, not inside the
// page's or the menu's event that asked for them.
void KioskPopups::OpenKeyboard() {
    // The pad is the timer's context object, so if the pad is destroyed before the next turn, the
    // queued call is dropped. KeyboardOpen() can still report false right after this returns.
    QTimer::singleShot(0, m_keyboard.get(), [this] { m_keyboard->Open(); });
}

void KioskPopups::CloseKeyboard() {
    QTimer::singleShot(0, m_keyboard.get(), [this] { m_keyboard->Close(); });
}

void KioskPopups::OpenUrlWindow() {
    QTimer::singleShot(0, m_url.get(), [this] { m_url->Open(); });
}

const SkinLists& KioskPopups::skins() const {
    return m_kiosk.skins();
}

std::int32_t KioskPopups::borderColor() const {
    return m_kiosk.settings().BorderColor;
}

void KioskPopups::playButtonSound() {
    m_kiosk.PlayButtonSound();
}

// The idle clock is suspended and also reset, so once resumed the time-out counts from zero rather
// than from where it stopped.
void KioskPopups::suspendIdle() {
    m_kiosk.SuspendIdle();
    m_kiosk.ResetIdle();
}

void KioskPopups::resumeIdle() {
    m_kiosk.ResumeIdle();
}

QRect KioskPopups::kioskGeometry() const {
    return m_kiosk.geometry();
}

bool KioskPopups::menuOnLeft() const {
    return m_kiosk.menuOnLeft();
}

// Strokes reach the page in list order, each with its own shift flag; an empty list sends nothing.
void KioskPopups::sendToPage(const pad::Strokes& strokes) {
    for (const pad::Stroke& s : strokes)
        m_kiosk.keyDelivery().KeyStroke(s.key, s.shift);
}

void KioskPopups::setImeOpen(int state) {
    m_kiosk.keyDelivery().SetImeOpen(state);
}

void KioskPopups::returnFocusToPage() {
    m_kiosk.keyDelivery().ClickAtLastPress();
}

// Qt draws the caret of the focused field only; the Tab that follows the closing moves it.
void KioskPopups::destroyCaret() {}

QPoint KioskPopups::lastPress() const {
    return {m_kiosk.keyDelivery().LastPressX(), m_kiosk.keyDelivery().LastPressY()};
}

// PlayPageSound consumes this flag: the next page sound is skipped and the flag is cleared, so
// only one sound is lost.
void KioskPopups::suppressPageSoundOnce() {
    m_kiosk.setSuppressPageSound(true);
}

QString KioskPopups::locationUrl() const {
    return m_kiosk.mainPane() ? m_kiosk.mainPane()->LocationURL() : QString();
}

void KioskPopups::refresh() {
    if (m_kiosk.mainPane())
        m_kiosk.mainPane()->Refresh();
}

void KioskPopups::navigateSpecial(const QString& url) {
    m_kiosk.NavigateSpecial(url);
}

// The notice file is written before the navigation so the page loads the new text. With no main
// pane the file is still written but nothing is shown.
void KioskPopups::showErrorPage(const QString& failedAddress) {
    m_kiosk.WriteErrorPage(failedAddress);
    if (m_kiosk.mainPane())
        m_kiosk.mainPane()->Navigate(error_page::Address(m_kiosk.programFolder()));
}
