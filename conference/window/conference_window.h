// SPDX-License-Identifier: MIT
#pragma once
#include "conference/call_session.h"
#include "conference/window/menu_keys.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMessageBox;

namespace platform::media {
class LocalCapture;
}

namespace conference {

class CallDialog;
class OwnVideoWindow;
class VideoView;

// The conference program's main window: the peer's picture, captioned
// "NetMeeting - 通話なし" without a call and "NetMeeting - 1 接続" during one. Its menus
// answer the keyboard as automation drives them (menu_keys.h), even when the keys arrive
// as synthetic events; closing it ends the program.
class ConferenceWindow : public QMainWindow {
    Q_OBJECT
public:
    ConferenceWindow(CallSession& session, platform::media::LocalCapture& capture);
    ~ConferenceWindow() override;

    static QString CaptionFor(CallSession::State state);

    // The menu commands, also reachable with the mouse.
    void run(MenuCommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void onStateChanged(CallSession::State state);
    void onIncomingCall(const QString& peer);
    void closeIncomingPrompt();
    void showOwnVideo();
    void openCallDialog();
    bool startCapture();
    void showIdleText();
    bool belongsHere(QObject* watched) const;

    CallSession& m_session;
    platform::media::LocalCapture& m_capture;
    VideoView* m_remote;
    // Made when shown and destroyed when closed: automation looks windows up by caption,
    // hidden ones included, so a closed window must not linger.
    QPointer<CallDialog> m_dialog;
    QPointer<OwnVideoWindow> m_ownVideo;
    QPointer<QMessageBox> m_incomingPrompt;
    MenuKeys m_keys;
    QAction* m_autoAccept = nullptr;
    QAction* m_sendVideo = nullptr;
    bool m_captureTried = false;
};

} // namespace conference
