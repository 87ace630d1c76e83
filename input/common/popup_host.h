// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"
#include "kiosk/skins/skin_lists.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

// What the keyboard and the URL pad take from the kiosk window; the program's is KioskPopups.
class PopupHost {
public:
    virtual ~PopupHost() = default;

    virtual const SkinLists& skins() const = 0;
    virtual std::int32_t borderColor() const = 0; // 0x00BBGGRR
    // Opacity of both pop-ups, 55..255, kept by the kiosk window across openings.
    virtual int popupOpacity() const = 0;
    virtual void setPopupOpacity(int opacity) = 0;
    virtual void playButtonSound() = 0;
    // The idle clock stops (count 0) while a pop-up is open and runs again after.
    virtual void suspendIdle() = 0;
    virtual void resumeIdle() = 0;
    // The kiosk window on the screen, in pixels.
    virtual QRect kioskGeometry() const = 0;
    virtual bool menuOnLeft() const = 0;

    // The page's focused field (the touch keyboard's side).
    virtual void sendToPage(const pad::Strokes& strokes) = 0;
    // ime::OpenIme opens the page's input method, ime::CloseIme closes it; other values change
    // nothing.
    virtual void setImeOpen(int state) = 0;
    // Gives the focus back to the field touched last and, on closing, takes its caret away.
    virtual void returnFocusToPage() = 0;
    virtual void destroyCaret() = 0;
    // Screen position of the last press in the page.
    virtual QPoint lastPress() const = 0;
    virtual void suppressPageSoundOnce() = 0;

    // The main pane (the URL pad's side).
    virtual QString locationUrl() const = 0;
    virtual void refresh() = 0;
    virtual void navigateSpecial(const QString& url) = 0;
    // Writes the error page naming failedAddress and shows it.
    virtual void showErrorPage(const QString& failedAddress) = 0;
};
