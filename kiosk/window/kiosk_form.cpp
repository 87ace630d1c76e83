// SPDX-License-Identifier: MIT
#include "kiosk_form.h"

#include "common/bgr_colour.h"
#include "common/kiosk_module.h"
#include "common/tick.h"
#include "input/key_delivery.h"
#include "input/keyboard/key_pictures.h"
#include "kiosk/settings/settings_file.h"
#include "kiosk/skins/skin_loaders.h"
#include "kiosk/window/hooks/page_hook.h"
#include "kiosk/window/kiosk_hosts.h"
#include "kiosk/window/picture_button.h"
#include "kiosk/window/status_bar_panel.h"
#include "kiosk/window/touch_pads.h"
#include "kiosk/window/wait_form.h"
#include "platform/desktop/double_click.h"
#include "platform/startup_trace.h"
#include "platform/web/browser_pane.h"
#include "printing/print_service.h"
#include "telop/control/telop_link.h"
#include "telop/sound_path_file.h"
#include "videocall/call_terminal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

// Converts the BGR integer to a colour. autoFillBackground is set because a child widget does not
// paint its palette's Window colour without it.
void setBackground(QWidget* w, std::int32_t bgr) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, bgr::ToQColor(bgr));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}
} // namespace

// A frameless top-level window. Key delivery and the two hosts are built in the initialiser list,
// so they exist before the service factories receive the window or a host. A factory left empty
// leaves its subsystem null, which later code checks, as Load does for the call terminal.
KioskForm::KioskForm(const QString& programFolder, const QString& commandLine,
                     KioskServices services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_context(programFolder),
      m_commandLine(commandLine), m_services(std::move(services)),
      m_keyDelivery(std::make_unique<key_delivery::KeyDelivery>()),
      m_printHost(std::make_unique<KioskPrintHost>(*this)),
      m_callHost(std::make_unique<KioskCallHost>(*this)) {
    setWindowTitle(QStringLiteral("Lumikio"));
    createControls();
    // Only the interval is set here; HideStatusBar and closeEvent stop this timer.
    m_tmrStatus.setInterval(500);
    connectMenu();
    connectIdle();
    connectNavigation();
    if (m_services.touchPads)
        m_touchPads = m_services.touchPads(*this);
    if (m_services.printing)
        m_printService = m_services.printing(*m_printHost);
    if (m_services.videocall)
        m_callTerminal = m_services.videocall(*m_callHost);
}

KioskForm::~KioskForm() {
    // The subsystems use the window until they are gone.
    m_callTerminal.reset();
    m_printService.reset();
    m_touchPads.reset();
}

// This is a case-sensitive substring test, so any command line containing "Setting" anywhere
// counts. InitKioskWindow instead needs the trimmed line to equal it exactly.
bool KioskForm::maintenanceMode() const {
    return m_commandLine.contains(QStringLiteral("Setting"));
}

// Widgets are only created and hidden here; sizes and positions come later from applyLayout and
// SetMenuPosition.
void KioskForm::createControls() {
    // Stacking, bottom to top: menu panel, browser frame, maintenance buttons, status bar.
    m_frmPallet = new QFrame(this);
    m_frmPallet->setObjectName(QStringLiteral("frmPallet"));
    m_imgLogo = new PictureButton(m_frmPallet);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    for (int i = 0; i < design::MenuButtonCount; ++i) {
        m_imgBtn[i] = new PictureButton(m_frmPallet);
        m_imgBtn[i]->setObjectName(QStringLiteral("imgBtn%1").arg(i));
        m_imgBtn[i]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        m_imgCur[i] = new PictureButton(m_frmPallet);
        m_imgCur[i]->setObjectName(QStringLiteral("imgCur%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        m_lblHelp[i] = new QLabel(QStringLiteral("F1でヘルプ表示"), m_frmPallet);
        // The labels ignore the mouse, so presses fall through to whatever lies under them in the
        // panel.
        m_lblHelp[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_lblHelp[i]->setAlignment(Qt::AlignCenter);
        QPalette pal = m_lblHelp[i]->palette();
        // Four labels get black text and the fifth gets white; the fifth is raised above the
        // others.
        pal.setColor(QPalette::WindowText, i == 4 ? Qt::white : Qt::black);
        m_lblHelp[i]->setPalette(pal);
        m_lblHelp[i]->hide();
    }
    m_lblHelp[4]->raise();

    m_lblBack = new QFrame(this);
    m_lblBack->setObjectName(QStringLiteral("lblBack"));
    setBackground(m_lblBack, 0xFFFFFF);
    // The main pane is a child of the white frame, so its position is relative to the frame, and
    // SetMenuPosition puts it at the frame's origin. The second pane belongs to the window, stays
    // hidden, and receives the new windows the main pane's pages open.
    m_webBrowser1 = new platform::BrowserPane(m_lblBack);
    m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // PDF documents show in the pane so that they can be printed; the viewer's own save
    // button is a download like any other and ends on the dead-end screen.
    m_webBrowser1->setPdfViewerEnabled(true);
    m_webBrowser2 = new platform::BrowserPane(this);
    m_webBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    m_webBrowser2->hide();
    m_webBrowser1->setNewWindowCatcher(m_webBrowser2);

    // Both buttons stay hidden unless applyLayout finds maintenance mode.
    m_cmdSetting = new QPushButton(QStringLiteral("設　定"), this);
    m_cmdTerm = new QPushButton(QStringLiteral("終　了"), this);
    m_cmdSetting->setObjectName(QStringLiteral("cmdSetting"));
    m_cmdTerm->setObjectName(QStringLiteral("cmdTerm"));
    m_cmdSetting->hide();
    m_cmdTerm->hide();
    connect(m_cmdSetting, &QPushButton::clicked, this, &KioskForm::cmdSettingClick);
    connect(m_cmdTerm, &QPushButton::clicked, this, &KioskForm::cmdTermClick);

    m_statusBar1 = new StatusBarPanel(this);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setTextVisible(false);
    m_progressBar1->hide();
}

bool KioskForm::Load() {
    // Single-shot connections, so only the first load start and the first completed document are
    // marked in the start-up trace.
    connect(
        m_webBrowser1, &platform::BrowserPane::DownloadBegin, this,
        [] { platform::startup_trace::Mark("main pane load began"); }, Qt::SingleShotConnection);
    connect(
        m_webBrowser1, &platform::BrowserPane::DocumentComplete, this,
        [](const QString&) { platform::startup_trace::Mark("start page complete"); },
        Qt::SingleShotConnection);
    startTelopAfterStartPage();

    m_startupPending = true;
    // Saves the double-click interval that closeEvent restores. While the kiosk runs, the interval
    // is set to 1 ms, so two taps are almost never a double click.
    m_savedDoubleClickTime = platform::DoubleClickTime();

    m_docSlot = 1;
    // The hidden pane loads nothing at start: a page of its own would start a second renderer
    // process that competes with the start page for the processor and stays in memory. A new
    // window the main pane's page asks for takes the hidden pane over as it is (the engine
    // hands it the new window's own page), so it is ready whenever it is first needed.
    m_webBrowser1->move(0, 0);

    // A run that ended without restoring the interval left it at 1 ms.
    if (platform::DoubleClickTime() == 1)
        m_savedDoubleClickTime = 500;
    platform::SetDoubleClickTime(1);

    m_context.settings().DisContents = QStringList{QString()};

    // processEvents lets the wait window paint before the long settings read.
    m_wait = new WaitForm(QRgb(0x000000), this);
    m_wait->open();
    QCoreApplication::processEvents();
    platform::startup_trace::Mark("wait window shown");

    // On failure InitKioskWindow has already shown the error or the editor and closed the window.
    if (!InitKioskWindow())
        return false;
    platform::startup_trace::Mark("window laid out");

    // The start page plays no page sound.
    const QString pageSound = m_context.settings().MediaPaths[media_path::HPClickSnd];
    // The click sound is cleared only while the start page is requested, and restored after
    // NavigateSpecial below.
    m_context.settings().MediaPaths[media_path::HPClickSnd].clear();
    m_statusTicks = 0;
    m_pressedButton = menu::NonePressed;

    m_statusBar1->setProgressPanelWidth(design::ToPixels(design::ProgressPanelWidth));
    m_progressBar1->hide();
    HideStatusBar();
    // The video call terminal's start: its listening socket.
    if (m_callTerminal)
        m_callTerminal->Startup();
    SwitchPageHooksOn();

    m_wait->close();
    // A close request while the window was building itself has already ended the kiosk.
    if (m_shutdownDone)
        return false;

    // The screen size is in design units; ToPixels converts it.
    setGeometry(0, 0, design::ToPixels(kiosk_module::ScreenWidth()),
                design::ToPixels(kiosk_module::ScreenHeight()));
    showFullScreen();
    platform::startup_trace::Mark("window shown");
    ApplyTextSize();
    NavigateSpecial(m_context.settings().StartupURL);
    platform::startup_trace::Mark("start page requested");
    m_context.settings().MediaPaths[media_path::HPClickSnd] = pageSound;

    tick::StartTick();
    // Start-up counts as finished only after the tick has started and the start page was
    // requested.
    m_startupPending = false;
    m_nav.backLinkPending = false;
    show();
    raise();
    activateWindow();
    // Still false if a close arrived during the calls above.
    return !m_shutdownDone;
}

// Whichever comes first, the first completed page or 3 s, starts the caption server, and the
// shared flag makes the other trigger do nothing. Both copies of the lambda own the flag, so it
// outlives this function. Passing this as context drops the timer call if the window is gone
// first.
void KioskForm::startTelopAfterStartPage() {
    // Captions are only needed once pages show. Started at once, the caption server would
    // compete with the engine for the processor while the start page loads.
    auto started = std::make_shared<bool>(false);
    auto start = [this, started] {
        if (*started || m_shutdownDone)
            return;
        *started = true;
        telop_link::StartTelopIfMissing(m_context.programFolder());
    };
    connect(
        m_webBrowser1, &platform::BrowserPane::DocumentComplete, this,
        [start](const QString&) { start(); }, Qt::SingleShotConnection);
    QTimer::singleShot(3000, this, start);
}

// Also rerun by cmdSettingClick after the editor saves. Each setting read may load a skin through
// skinPathRead, and pumpEvents keeps the window responsive during the read.
bool KioskForm::InitKioskWindow() {
    QCoreApplication::processEvents();
    m_telopSoundPath = telop::ReadSoundPath(m_context.programFolder());
    ReadTerminalParameters(m_context.programFolder(), m_terminal);

    settings::ReadHooks hooks;
    hooks.skinPathRead = [this](int index) {
        skins::LoadSkin(index, m_context.skins(), m_context.settings());
    };
    hooks.pumpEvents = [] { QCoreApplication::processEvents(); };
    const settings::DataFileContext context{m_terminal.TvLogFolder, m_telopSoundPath,
                                            m_context.programFolder()};
    const QString path = settings::ReadSettingsPath(m_context.programFolder());
    const bool read = settings::ReadSettings(path, m_context.settings(), hooks, context);
    platform::startup_trace::Mark("settings read");
    // Only a command line of exactly "Setting", with an editor service present, opens the editor.
    // Anything else shows the error box. Either way close() runs closeEvent, which marks the
    // shutdown and emits ended.
    if (!read) {
        if (m_commandLine.trimmed() == QStringLiteral("Setting") && m_services.settingsEditor) {
            m_wait->close();
            m_services.settingsEditor(*this);
        } else {
            showStartupError();
        }
        close();
        return false;
    }

    // Key pictures are built from the skins just loaded, before the layout places the controls.
    keyboard::BuildKeyPictures(m_context.skins(), m_context.programFolder());
    applyLayout();
    return true;
}

void KioskForm::showStartupError() {
    // Also called when the wait window was never created.
    if (m_wait)
        m_wait->close();
    // The message box is modal: exec() returns only after OK.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("起動エラー"),
                    QStringLiteral("データファイルに問題が発生しました。\r\n"
                                   "確認の上、再度実行して下さい。"),
                    QMessageBox::Ok);
    box.exec();
}

// Picks the pressed, disabled or normal list by state. The lists are read from index 1, so button
// 0 takes entry 1.
QImage KioskForm::menuPicture(int button, int state) const {
    const PictureList& list = state == menu::Pressed    ? m_context.skins().ilOn
                              : state == menu::Disabled ? m_context.skins().ilDEnb
                                                        : m_context.skins().ilEnb;
    return list.at(button + 1);
}

void KioskForm::applyLayout() {
    kiosk_layout::Input in;
    in.buttonScale = m_context.settings().ButtonScale;
    in.logoView = m_context.settings().LogoView != 0;
    in.menuPosition = m_context.settings().MenuPosition;
    in.buttonShown = m_context.settings().Button;
    in.screen = {kiosk_module::WorkAreaWidth(), kiosk_module::ScreenWidth(),
                 kiosk_module::ScreenHeight()};
    m_layout = kiosk_layout::Compute(in);
    const kiosk_layout::Layout& l = m_layout;

    m_imgLogo->setVisible(l.logoVisible);
    // Without a logo picture in the skin, the first error picture stands in.
    m_imgLogo->setPicture(m_context.skins().logo.isNull() ? m_context.skins().ilLogoErr.at(1)
                                                          : m_context.skins().logo);
    m_imgLogo->setGeometry(design::ToPixels(l.logo));

    for (int i = 0; i < design::MenuButtonCount; ++i) {
        m_imgBtn[i]->setGeometry(design::ToPixels(l.buttons[i]));
        m_imgBtn[i]->setVisible(l.buttonVisible[i]);
        // Disabled until the browser reports a loaded page.
        if (i <= 13) {
            m_imgBtn[i]->setPicture(menuPicture(i, menu::Disabled));
            m_imgBtn[i]->setEnabled(false);
        }
    }
    for (int i = 0; i < 4; ++i) {
        m_imgCur[i]->setPicture(m_context.skins().ilCur.at(i + 1));
        m_imgCur[i]->setGeometry(design::ToPixels(l.cursor[i]));
    }

    setBackground(this, m_context.settings().BackColor);
    setBackground(m_frmPallet, m_context.settings().BackColor);

    // The pane size is kept in pixels for later use.
    m_browserHeight = design::ToPixels(l.pane.height);
    m_browserWidth = design::ToPixels(l.pane.width);

    if (maintenanceMode()) {
        m_cmdSetting->show();
        m_cmdTerm->show();
    }
    // The cursor is hidden only by the command-line switch, never by the settings file.
    if (m_commandLine.contains(QStringLiteral("MouseCursorOff")))
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);

    applyHelpLabels();
    SetMenuPosition(m_context.settings().MenuPosition);
}

void KioskForm::applyHelpLabels() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // The base size 9.75 is scaled and rounded to whole points; for example, a horizontal factor
    // of 1.2 gives 11.7, which rounds to 12.
    font.setPointSizeF(qRound(9.75 * m_layout.factors.horizontal));
    font.setBold(true);
    for (int i = 0; i < 5; ++i) {
        m_lblHelp[i]->setFont(font);
        m_lblHelp[i]->setGeometry(design::ToPixels(m_layout.help[i]));
        m_lblHelp[i]->show();
    }
    // Raised again so the white label stays above the four black ones after they are shown.
    m_lblHelp[4]->raise();
}

// Moves the panel and frame for the menu side the code asks for, then fills the frame's origin
// with the pane. The maintenance buttons shift by the frame's left edge. The raise order keeps the
// buttons, status bar and progress bar above the pane.
void KioskForm::SetMenuPosition(int code) {
    kiosk_layout::SetMenuPosition(m_layout, code, kiosk_module::WorkAreaWidth());
    const kiosk_layout::Layout& l = m_layout;
    m_frmPallet->setGeometry(design::ToPixels(l.panel));
    m_lblBack->setGeometry(design::ToPixels(l.frame));
    m_webBrowser1->setGeometry(0, 0, design::ToPixels(l.pane.width),
                               design::ToPixels(l.pane.height));
    const int left = design::ToPixels(l.frame.left);
    m_cmdSetting->setGeometry(design::ToPixels(design::cmdSetting).translated(left, 0));
    m_cmdTerm->setGeometry(design::ToPixels(design::cmdTerm).translated(left, 0));
    m_cmdSetting->raise();
    m_cmdTerm->raise();
    m_statusBar1->raise();
    m_progressBar1->raise();
}

void KioskForm::ApplyTextSize() {
    // The engine knows steps 0..4 only; any other stored size would be refused for ever.
    const int step = qBound(0, m_context.settings().FontSize, 4);
    // ExecZoom returns false while it cannot apply the step. Each retry first waits for at least
    // one event, and after 50 attempts the size is left as it is.
    for (int attempt = 0; attempt < 50 && !m_webBrowser1->ExecZoom(step); ++attempt)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Stops the status timer and parks the bar, hidden, along the bottom edge of the window.
void KioskForm::HideStatusBar() {
    m_tmrStatus.stop();
    m_statusTicks = 0;
    m_statusBar1->hide();
    const int barHeight = design::ToPixels(
        design::ScaleControl(design::StatusBar1, m_layout.factors, 1, 1, 1, 1).height);
    m_statusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    const QRect panel = m_statusBar1->progressPanelRect();
    const int inset = design::ToPixels(35);
    // The progress bar fills the progress panel from the inset down to the bar's bottom; for
    // example, a bar 60 pixels high with an inset of 35 leaves a progress bar 25 high.
    m_progressBar1->setGeometry(panel.left(), m_statusBar1->y() + inset, panel.width(),
                                barHeight - inset);
    m_progressBar1->raise();
}

void KioskForm::cmdSettingClick() {
    // The window is disabled while the editor runs. It stays disabled if the re-read fails, since
    // InitKioskWindow has closed it by then.
    setEnabled(false);
    ResetIdle();
    // The operator types into the editor with a real keyboard.
    if (m_pageHook)
        m_pageHook->setKeyMode(PageHook::PassKeys);
    // Counts as saved only when an editor service exists and reports true. Only then are the
    // settings read again.
    const bool saved = m_services.settingsEditor && m_services.settingsEditor(*this);
    if (m_pageHook)
        m_pageHook->setKeyMode(PageHook::TakeKeys);
    if (saved) {
        m_wait->open();
        const bool ok = InitKioskWindow();
        m_wait->close();
        if (!ok)
            return;
    }
    setEnabled(true);
    show();
    ApplyTextSize();
    // The reload shows the current page with the new settings and text size.
    m_webBrowser1->Refresh();
}

// close() runs closeEvent, which does the shutdown.
void KioskForm::cmdTermClick() {
    ResetIdle();
    close();
}

void KioskForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // The flag makes the shutdown run once, however many close requests arrive.
    if (m_shutdownDone)
        return;
    m_shutdownDone = true;
    m_tmrStatus.stop();
    platform::SetDoubleClickTime(m_savedDoubleClickTime);
    // processEvents lets the hide take effect before the tick and the caption server are stopped.
    hide();
    QCoreApplication::processEvents();
    tick::StopTick();
    telop_link::CloseTelopUnlessAttractRuns();
    emit ended();
}
