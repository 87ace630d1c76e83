// SPDX-License-Identifier: MIT
#pragma once
#include "common/tick.h"
#include "videocall/conference/conference_desktop.h"
#include "videocall/protocol/conference_keys.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QStringList>

#include <functional>

// A conference program played by the test: windows are captions with ids; the key strokes
// of the automation open the own-video window, the call dialog, place and end the call.
class FakeConference : public ConferenceDesktop {
public:
    bool installed = true;     // StartProgram succeeds
    bool showsOwnVideo = true; // Alt V M opens "自分のビデオ"
    bool connects = true;      // Enter in the dialog connects the call
    QMap<QString, quint64> windows;
    QMap<quint64, QPoint> moves;
    QList<int> keys; // every stroke, Ctrl strokes as -key
    QList<bool> tickDuringKeys;
    QList<QPoint> clicks;
    QString typed; // the address typed into the dialog
    int hangUps = 0;
    int closes = 0;
    bool autoAccept = false;
    std::function<void(const QString& caption)> captionChanged;

    static inline const QString NoCall = QStringLiteral("NetMeeting - 通話なし");
    static inline const QString OneConnection = QStringLiteral("NetMeeting - 1 接続");
    static inline const QString OwnVideo = QStringLiteral("自分のビデオ");
    static inline const QString Dialog = QStringLiteral("通話する");

    bool StartProgram() override {
        if (!installed)
            return false;
        open(NoCall, 1);
        return true;
    }
    quint64 FindWindow(const QString& caption) override { return windows.value(caption, 0); }
    void MoveWindow(quint64 window, const QPoint& at) override { moves[window] = at; }
    void Activate(quint64) override {}
    void Close(quint64 window) override {
        ++closes;
        if (window == 1)
            windows.clear();
    }
    void KeyStroke(int vk) override {
        using namespace callkeys;
        keys << vk;
        tickDuringKeys << tick::IsRunning();
        const int n = int(keys.size());
        const auto last = [&](std::initializer_list<int> seq) {
            if (n < int(seq.size()))
                return false;
            return keys.mid(n - qsizetype(seq.size())) == QList<int>(seq);
        };
        if (windows.contains(Dialog)) {
            if (vk >= Digit0 && vk <= Digit0 + 9)
                typed += QChar(u'0' + (vk - Digit0));
            else if (vk == Decimal)
                typed += u'.';
            else if (vk == Return) {
                windows.remove(Dialog);
                if (connects)
                    rename(NoCall, OneConnection);
            }
            return;
        }
        if (last({Alt, KeyC, KeyU}))
            autoAccept = true;
        if (last({Alt, KeyV, KeyM}) && showsOwnVideo && windows.contains(NoCall))
            open(OwnVideo, 2);
        if (last({Alt, KeyC, KeyH}))
            HangUp();
    }
    void CtrlStroke(int vk) override {
        keys << -vk;
        if (vk == callkeys::KeyN && windows.contains(NoCall))
            open(Dialog, 3);
    }
    void ClickAt(const QPoint& p) override { clicks << p; }

    // The far end connects (the operator calls the kiosk) or hangs up.
    void Connect() { rename(NoCall, OneConnection); }
    void HangUp() {
        ++hangUps;
        rename(OneConnection, NoCall);
    }

private:
    void open(const QString& caption, quint64 id) {
        windows[caption] = id;
        if (captionChanged)
            captionChanged(caption);
    }
    void rename(const QString& from, const QString& to) {
        if (!windows.contains(from))
            return;
        windows[to] = windows.take(from);
        if (captionChanged)
            captionChanged(to);
    }
};
