// SPDX-License-Identifier: MIT
#include "conference_window.h"

#include "call_dialog.h"
#include "keyboard_focus.h"
#include "notices.h"
#include "own_video_window.h"
#include "picture_layout.h"
#include "video_view.h"

#include "platform/media/media_call.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace conference {

using State = CallSession::State;

// The session and capture are held by reference and must outlive the window; the remote view
// becomes a child once it is placed in the layout.
ConferenceWindow::ConferenceWindow(CallSession& session, platform::media::LocalCapture& capture)
    : m_session(session), m_capture(capture), m_remote(new VideoView) {
    setWindowTitle(CaptionFor(m_session.state()));
    buildMenus();
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    // The top margin puts the picture kRemotePictureOffset.y() below the top of the window,
    // counting the menu bar: with a 25-pixel menu bar the margin is 48 - 25 = 23. The bottom
    // margin reuses the x offset.
    const int menuHeight = menuBar()->sizeHint().height();
    layout->setContentsMargins(kRemotePictureOffset.x(),
                               std::max(0, kRemotePictureOffset.y() - menuHeight),
                               kRemotePictureOffset.x(), kRemotePictureOffset.x());
    m_remote->setFixedSize(kRemotePictureSize);
    layout->addWidget(m_remote);
    setCentralWidget(centre);
    // StrongFocus lets the picture widget hold the keyboard focus by tab or by click.
    m_remote->setFocusPolicy(Qt::StrongFocus);
    // The view starts with the text for the session's current state, which need not be Idle.
    showIdleText();

    connect(&m_session, &CallSession::stateChanged, this, &ConferenceWindow::onStateChanged);
    connect(&m_session, &CallSession::remoteFrame, m_remote, &VideoView::showFrame);
    connect(&m_session, &CallSession::incomingCall, this, &ConferenceWindow::onIncomingCall);
    connect(&m_session, &CallSession::incomingCancelled, this,
            &ConferenceWindow::closeIncomingPrompt);
    // A failure also removes any open answer prompt before the notice is shown.
    connect(&m_session, &CallSession::callFailed, this,
            [this](CallSession::Failure failure, const QString& peer) {
                closeIncomingPrompt();
                ShowNotice(this, FailureText(failure, peer));
            });
    // Keys and clicks of all our windows pass here first; the menu bar must not see Alt.
    qApp->installEventFilter(this);
}

ConferenceWindow::~ConferenceWindow() {
    // The filter is installed on the application, so it must be removed before the window goes
    // away.
    qApp->removeEventFilter(this);
}

// Only Connected gives the in-call caption; Idle, Calling and Ringing all give the no-call one.
QString ConferenceWindow::CaptionFor(State state) {
    return state == State::Connected ? QStringLiteral("NetMeeting - 1 接続")
                                     : QStringLiteral("NetMeeting - 通話なし");
}

void ConferenceWindow::buildMenus() {
    // No mnemonics in the titles: the keyboard menu is ours (menu_keys.h).
    QMenu* call = menuBar()->addMenu(QStringLiteral("通話(C)"));
    call->addAction(QStringLiteral("新しい通話(N)...\tCtrl+N"), this,
                    [this] { run(MenuCommand::NewCall); });
    m_autoAccept = call->addAction(QStringLiteral("自動受付(U)"));
    m_autoAccept->setCheckable(true);
    // Checking the item, by mouse or through run, is what switches auto-accept in the session.
    connect(m_autoAccept, &QAction::toggled, this,
            [this](bool on) { m_session.setAutoAccept(on); });
    call->addAction(QStringLiteral("切断(H)"), this, [this] { run(MenuCommand::HangUp); });
    call->addSeparator();
    call->addAction(QStringLiteral("終了(X)"), this, [this] { run(MenuCommand::Quit); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("ツール(T)"));
    QMenu* video = tools->addMenu(QStringLiteral("ビデオ(V)"));
    m_sendVideo = video->addAction(QStringLiteral("送信(S)"));
    m_sendVideo->setCheckable(true);
    m_sendVideo->setChecked(m_session.videoSending());
    // Switching sending on also starts the capture; switching it off only tells the session.
    connect(m_sendVideo, &QAction::toggled, this, [this](bool on) {
        m_session.setVideoSending(on);
        if (on)
            startCapture();
    });

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(V)"));
    view->addAction(QStringLiteral("自分のビデオ(M)"), this,
                    [this] { run(MenuCommand::ShowOwnVideo); });
}

void ConferenceWindow::run(MenuCommand command) {
    switch (command) {
    case MenuCommand::None:
        break;
    case MenuCommand::NewCall:
        // A new call is offered only while the session is idle; in any other state the command
        // does nothing.
        if (m_session.state() == State::Idle)
            openCallDialog();
        break;
    case MenuCommand::AutoAcceptOn:
        m_autoAccept->setChecked(true);
        // A call already waiting for an answer is taken too.
        if (m_session.state() == State::Ringing && m_incomingPrompt)
            m_session.accept();
        break;
    case MenuCommand::HangUp:
        m_session.hangUp();
        break;
    case MenuCommand::Quit:
        close();
        break;
    case MenuCommand::SendVideo:
        // The keyboard path only switches sending on: automation sends it to make sure the
        // picture goes out, and a second time must not stop it.
        m_sendVideo->setChecked(true);
        break;
    case MenuCommand::ShowOwnVideo:
        showOwnVideo();
        break;
    }
}

bool ConferenceWindow::startCapture() {
    // The capture is started at most once. Later calls only report whether the first try left no
    // error.
    if (m_captureTried)
        return m_capture.error().isEmpty();
    m_captureTried = true;
    if (m_capture.start())
        return true;
    // A failed start is logged and reported to the caller, which decides what the user sees.
    qWarning("conference: %s", qPrintable(m_capture.error()));
    return false;
}

void ConferenceWindow::openCallDialog() {
    // The dialog is built on first use. Because it deletes itself on close, m_dialog turns null,
    // and the next open builds a new one with an empty field.
    if (!m_dialog) {
        m_dialog = new CallDialog(this);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_dialog, &CallDialog::callRequested, this, [this](const QString& address) {
            m_session.placeCall(address);
            // After the call is placed the keyboard goes back to the main window, since the dialog
            // closes itself.
            GiveKeyboardFocus(this);
        });
    }
    m_dialog->open();
}

void ConferenceWindow::showOwnVideo() {
    // Like the call dialog, this window is created on demand and rebuilt after each close; the
    // preview connection goes away with its view.
    if (!m_ownVideo) {
        m_ownVideo = new OwnVideoWindow(this);
        m_ownVideo->setAttribute(Qt::WA_DeleteOnClose);
        // If the camera fails to start, the view shows a message in place of the "preparing" text.
        if (!startCapture())
            m_ownVideo->view().showText(QStringLiteral("カメラを開始できません"));
        connect(&m_capture, &platform::media::LocalCapture::previewFrame, &m_ownVideo->view(),
                &VideoView::showFrame);
        // The window is placed 8 pixels to the right of the main window's frame, with their top
        // edges aligned.
        m_ownVideo->move(frameGeometry().right() + 8, frameGeometry().top());
    }
    m_ownVideo->show();
    m_ownVideo->raise();
}

void ConferenceWindow::showIdleText() {
    // Every state except Idle shows a line that names the peer.
    switch (m_session.state()) {
    case State::Idle:
        m_remote->showText(QStringLiteral("通話なし"));
        break;
    case State::Calling:
        m_remote->showText(QStringLiteral("%1 を呼び出しています...").arg(m_session.peer()));
        break;
    case State::Ringing:
        m_remote->showText(QStringLiteral("%1 からの呼び出し").arg(m_session.peer()));
        break;
    case State::Connected:
        m_remote->showText(QStringLiteral("%1 と接続しました").arg(m_session.peer()));
        break;
    }
}

void ConferenceWindow::onStateChanged(State state) {
    setWindowTitle(CaptionFor(state));
    // Capture starts on Calling as well as on Connected; startCapture makes the repeated call
    // cheap.
    if (state == State::Connected || state == State::Calling)
        startCapture(); // our picture goes out from the capture
    // Any state other than Ringing removes a prompt that is still open.
    if (state != State::Ringing)
        closeIncomingPrompt();
    showIdleText();
}

void ConferenceWindow::onIncomingCall(const QString& peer) {
    // A new incoming call replaces any prompt left from an earlier one.
    closeIncomingPrompt();
    QMessageBox* box =
        ShowNotice(this, QStringLiteral("%1 から呼び出しがあります。応答しますか?").arg(peer),
                   QMessageBox::Question);
    // The Ok button from ShowNotice is removed, so only Answer and Decline remain, with Answer as
    // Enter's default.
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton* accept = box->addButton(QStringLiteral("応答"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("拒否"), QMessageBox::RejectRole);
    box->setDefaultButton(accept);
    connect(box, &QMessageBox::buttonClicked, this, [this, accept](QAbstractButton* button) {
        // The pointer is cleared before accept or decline, so a stateChanged they cause finds no
        // prompt to close.
        m_incomingPrompt = nullptr;
        if (button == accept)
            m_session.accept();
        else
            m_session.decline();
    });
    m_incomingPrompt = box;
    GiveKeyboardFocus(box);
}

void ConferenceWindow::closeIncomingPrompt() {
    if (QMessageBox* box = m_incomingPrompt) {
        // Clearing the pointer first and disconnecting this window's slots means closing the box
        // can run neither accept nor decline.
        m_incomingPrompt = nullptr;
        box->disconnect(this);
        box->close();
    }
}

bool ConferenceWindow::belongsHere(QObject* watched) const {
    // This is true for any widget whose top-level window is this one. The call dialog and the
    // message boxes are windows of their own, so they give false.
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this;
}

bool ConferenceWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!belongsHere(watched))
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The address belongs to an open call dialog even when its keys land here.
        if (m_dialog && !m_keys.isOpen() && m_dialog->takeKey(*key))
            return true;
        // Any key the dialog did not take goes through the menu state. Its command runs here, and
        // consumed decides whether the target widget still sees the key.
        const MenuKeys::Result r = event->type() == QEvent::KeyPress
                                       ? m_keys.press(key->key(), key->modifiers())
                                       : m_keys.release(key->key());
        if (r.command != MenuCommand::None)
            run(r.command);
        return r.consumed;
    }
    case QEvent::ShortcutOverride:
        // Alt and Ctrl+N are the menu's, not the menu bar's or a shortcut's.
        return belongsHere(watched);
    case QEvent::MouseButtonPress:
        // Without a window manager a click moves no focus; the window clicked (or its open
        // call dialog, as a dialog's owner would pass it on) takes the keyboard here.
        if (belongsHere(watched))
            GiveKeyboardFocus(m_dialog->isVisible() ? static_cast<QWidget*>(m_dialog) : this);
        else if (watched == m_dialog ||
                 (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_dialog))
            GiveKeyboardFocus(m_dialog);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ConferenceWindow::closeEvent(QCloseEvent* event) {
    // The call is ended before the program quits, whatever closed the window.
    m_session.hangUp();
    event->accept();
    qApp->quit();
}

} // namespace conference
