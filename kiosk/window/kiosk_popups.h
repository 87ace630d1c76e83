// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/popup_host.h"
#include "kiosk/window/touch_pads.h"

#include <QObject>

#include <memory>

class KeyboardForm;
class KioskForm;
class UrlForm;

// The touch keyboard and the URL pad of the kiosk window: creates both, serves them from the
// kiosk window, which opens and closes them on page clicks, page loads and its URL button.
class KioskPopups : public QObject, public PopupHost, public TouchPads {
    Q_OBJECT
public:
    explicit KioskPopups(KioskForm& kiosk);
    ~KioskPopups() override;

    KeyboardForm& keyboard() const { return *m_keyboard; }
    UrlForm& urlPad() const { return *m_url; }

    bool KeyboardOpen() const override;
    void OpenKeyboard() override;
    void CloseKeyboard() override;
    void OpenUrlWindow() override;

    const SkinLists& skins() const override;
    std::int32_t borderColor() const override;
    int popupOpacity() const override { return m_popupOpacity; }
    void setPopupOpacity(int opacity) override { m_popupOpacity = opacity; }
    void playButtonSound() override;
    void suspendIdle() override;
    void resumeIdle() override;
    QRect kioskGeometry() const override;
    bool menuOnLeft() const override;
    void sendToPage(const pad::Strokes& strokes) override;
    void setImeOpen(int state) override;
    void returnFocusToPage() override;
    void destroyCaret() override;
    QPoint lastPress() const override;
    void suppressPageSoundOnce() override;
    QString locationUrl() const override;
    void refresh() override;
    void navigateSpecial(const QString& url) override;
    void showErrorPage(const QString& failedAddress) override;

private:
    KioskForm& m_kiosk;
    std::unique_ptr<KeyboardForm> m_keyboard;
    std::unique_ptr<UrlForm> m_url;
    int m_popupOpacity = 255;
};
