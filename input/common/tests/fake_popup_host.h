// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/key_sender.h"
#include "input/common/popup_host.h"
#include "input/keyboard/key_pictures.h"
#include "kiosk/skins/skin_loaders.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>

#include <ostream>

// Readable failure messages for texts and logs.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The kiosk window as the pop-ups see it, with the default skin of the program folder and a
// line edit standing in for the page's focused field. Every call is written to `log`.
class FakePopupHost : public PopupHost {
public:
    // Takes the program folder from LUMIKIO_DIST_DIR and points the five button skin paths at
    // folders under its skin/ directory. It then loads those skins and builds the keyboard's key
    // pictures from the loaded lists. kioskGeometry then reports the whole primary screen.
    FakePopupHost() {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        KioskSettings settings;
        const QString skin = QDir(dist).filePath(QStringLiteral("skin/"));
        settings.SkinPaths[skin_path::UrlBtn] = skin + QStringLiteral("url");
        settings.SkinPaths[skin_path::KbdBtn] = skin + QStringLiteral("kbd");
        settings.SkinPaths[skin_path::AlphaNumBtn] = skin + QStringLiteral("alphanum");
        settings.SkinPaths[skin_path::MarkBtn] = skin + QStringLiteral("mark");
        settings.SkinPaths[skin_path::KanaBtn] = skin + QStringLiteral("kana");
        // Loads every id from UrlBtn through KanaBtn inclusive, one for each skin path set above.
        for (int i = skin_path::UrlBtn; i <= skin_path::KanaBtn; ++i)
            skins::LoadSkin(i, lists, settings);
        keyboard::BuildKeyPictures(lists, dist);
        page.show();
        geometry = QGuiApplication::primaryScreen()->geometry();
    }

    const SkinLists& skins() const override { return lists; }
    std::int32_t borderColor() const override { return 0x008CFF; }
    int popupOpacity() const override { return opacity; }
    void setPopupOpacity(int value) override { opacity = value; }
    // Counts the sounds instead of playing them; tests read sounds.
    void playButtonSound() override { ++sounds; }
    void suspendIdle() override { log << QStringLiteral("idle off"); }
    void resumeIdle() override { log << QStringLiteral("idle on"); }
    QRect kioskGeometry() const override { return geometry; }
    bool menuOnLeft() const override { return onLeft; }
    // Keeps every stroke in sent and also types it into the line edit, so a test can check both
    // the strokes and the text they produce.
    void sendToPage(const pad::Strokes& strokes) override {
        sent.insert(sent.end(), strokes.begin(), strokes.end());
        pad::SendStrokes(&page, strokes);
    }
    void setImeOpen(int state) override {
        // 0 is ime::OpenIme; every other value is logged as closing.
        log << (state == 0 ? QStringLiteral("ime open") : QStringLiteral("ime close"));
    }
    void returnFocusToPage() override { log << QStringLiteral("focus"); }
    void destroyCaret() override { log << QStringLiteral("caret"); }
    QPoint lastPress() const override { return press; }
    void suppressPageSoundOnce() override { log << QStringLiteral("no page sound"); }
    void keepFieldClearOf(const QRect& keyboard) override {
        // An empty rectangle logs "field back"; anything else logs its position and size. For
        // example, an 800x300 rectangle at 0,500 logs "field clear of 0,500 800x300".
        log << (keyboard.isEmpty() ? QStringLiteral("field back")
                                   : QStringLiteral("field clear of %1,%2 %3x%4")
                                         .arg(keyboard.x())
                                         .arg(keyboard.y())
                                         .arg(keyboard.width())
                                         .arg(keyboard.height()));
    }
    QString locationUrl() const override { return location; }
    void refresh() override { log << QStringLiteral("refresh"); }
    // Calls that carry a value log it after a fixed word, e.g. "go " followed by the URL.
    void navigateSpecial(const QString& url) override { log << QStringLiteral("go ") + url; }
    void showErrorPage(const QString& failed) override { log << QStringLiteral("error ") + failed; }

    // Public state that tests set before the pop-ups run and read afterwards; opacity starts at
    // 255, the top of the pop-ups' range.
    SkinLists lists;
    QLineEdit page;
    pad::Strokes sent;
    QStringList log;
    int opacity = 255;
    int sounds = 0;
    bool onLeft = false;
    QPoint press;
    QRect geometry;
    QString location;
};
