// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/context/kiosk_context.h"
#include "kiosk/guard/page_command.h"
#include "kiosk/layout/kiosk_layout.h"
#include "kiosk/menu/menu_rules.h"
#include "kiosk/window/kiosk_services.h"
#include "kiosk/window/navigation_state.h"
#include "videocall/terminal_parameters.h"

#include <QFrame>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class KioskCallHost;
class KioskPrintHost;
class PageHook;
class PictureButton;
class QLabel;
class QProgressBar;
class QPushButton;
class StatusBarPanel;
class WaitForm;
namespace key_delivery {
class KeyDelivery;
}
namespace platform {
class BrowserPane;
struct PageClick;
} // namespace platform

// Lumikio's only main window: the browser pane, the menu panel with its picture buttons,
// the status and progress bars and, for maintenance, the settings and exit buttons.
class KioskForm : public QWidget {
    Q_OBJECT
public:
    // services: the subsystems and facilities the window uses (kiosk_services.h).
    KioskForm(const QString& programFolder, const QString& commandLine,
              KioskServices services = {});
    ~KioskForm() override;

    // The start-up sequence. False when the program must end (settings unusable).
    bool Load();
    // Reads the settings and lays the window out; false when the program must end.
    bool InitKioskWindow();
    void SetMenuPosition(int code);
    void ApplyTextSize();
    void HideStatusBar();
    // Every page the kiosk itself requests goes through here.
    void NavigateSpecial(const QString& url);
    // Page input hooks (kiosk_form_hooks.cpp): on from start-up to the end of the program.
    void SwitchPageHooksOn();
    PageHook* pageHook() const { return m_pageHook; }

    // Settings, pictures and program folder of the run, which the subsystems read.
    const KioskContext& context() const { return m_context; }
    const KioskSettings& settings() const { return m_context.settings(); }
    KioskSettings& settings() { return m_context.settings(); }
    const SkinLists& skins() const { return m_context.skins(); }
    const kiosk_layout::Layout& layout() const { return m_layout; }
    const QString& programFolder() const { return m_context.programFolder(); }
    // Key strokes and the input method for the page, lent to the page hook and the pads.
    key_delivery::KeyDelivery& keyDelivery() const { return *m_keyDelivery; }
    bool maintenanceMode() const;
    platform::BrowserPane* mainPane() const { return m_webBrowser1; }
    bool startupPending() const { return m_startupPending; }
    int savedDoubleClickTime() const { return m_savedDoubleClickTime; }
    bool menuOnLeft() const { return m_layout.menuOnLeft; }

    // Menu panel (kiosk_form_menu.cpp). States: menu::Normal, menu::Pressed, menu::Disabled.
    void SetButtonPicture(int index, int state);
    void SetCallMenu(bool on);
    void PlayButtonSound();
    // Puts the pressed picture of a menu button or cursor pad back to normal, as a pointer
    // release anywhere does.
    void ReleasePressedControl();
    int pressedButton() const { return m_pressedButton; }
    bool logNextNavigation() const { return m_logNextNavigation; }
    bool suppressPageSound() const { return m_suppressPageSound; }
    void setSuppressPageSound(bool on) { m_suppressPageSound = on; }

    // Idle time-out and loading indicators (kiosk_form_idle.cpp).
    void ResetIdle();
    // The idle clock (tmrLimit) off and on; switching it on keeps the count.
    void SuspendIdle();
    void ResumeIdle();
    int idleCount() const { return m_idleCount; }
    bool idleClockRunning() const { return m_tmrLimit.isActive(); }
    // menu::RestingLogo or menu::LoadingLogo.
    void SetLogoPicture(int state);
    int logoFrame() const { return m_logoFrame; }

    // Navigation guard, error page and access log (kiosk_form_navigation.cpp,
    // kiosk_form_browser_state.cpp, kiosk_form_pages.cpp).
    void WriteAccessLog(const QString& text);
    void WriteErrorPage(const QString& failedAddress);
    bool deadEndShowing() const;
    platform::BrowserPane* newWindowPane() const { return m_webBrowser2; }

signals:
    // The shutdown sequence has run; the program ends.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void startTelopAfterStartPage();
    void connectMenu();
    void connectIdle();
    void connectNavigation();
    void webBrowser1BeforeNavigate2(const QString& url, bool* cancel);
    void runPageCommand(const guard::ParsedCommand& command);
    void webBrowser1NavigateError(const QString& url, bool* cancel);
    void webBrowser2BeforeNavigate2(const QString& url, bool* cancel);
    // The document behind a navigation a page asked for: the one clicked just before,
    // else pageShown.
    QString askingDocument(const QString& pageShown) const;
    void webBrowser1DocumentComplete(const QString& url);
    void webBrowser1CommandStateChange(int command, bool enabled);
    void webBrowser1DownloadBegin();
    void webBrowser1DownloadComplete();
    void webBrowser1ProgressChange(int progress, int maximum);
    void documentClick(const platform::PageClick& click);
    void OpenKeyboardForField(const platform::PageClick& click);
    void releaseDocumentSinks();
    void fitPaneToFrame();
    void showDeadEnd();
    void runSessionCommand(const QString& word);
    void playSound(const QString& path);
    void PlayPageSound();
    void tmrErrPageTimer();
    void tmrUrlReTryTimer();
    void menuButtonClick(int index);
    void runButtonAction(int index);
    void cursorPadDown(int pad);
    void cursorPadClick(int pad);
    void logoClick();
    void AttachToProgramWindow(bool on);
    void idleTick();
    void runTimeOutAction();
    void logoCycleTick();
    void statusTick();
    void applyLayout();
    void applyHelpLabels();
    void showStartupError();
    void cmdSettingClick();
    void cmdTermClick();
    QImage menuPicture(int button, int state) const;

    KioskContext m_context;
    QString m_commandLine;
    KioskServices m_services;
    TerminalParameters m_terminal;
    QString m_telopSoundPath;
    kiosk_layout::Layout m_layout;

    // Controls.
    QFrame* m_lblBack = nullptr;
    platform::BrowserPane* m_webBrowser1 = nullptr;
    platform::BrowserPane* m_webBrowser2 = nullptr;
    QFrame* m_frmPallet = nullptr;
    PictureButton* m_imgLogo = nullptr;
    std::array<PictureButton*, design::MenuButtonCount> m_imgBtn{};
    std::array<PictureButton*, 4> m_imgCur{};
    std::array<QLabel*, 5> m_lblHelp{};
    StatusBarPanel* m_statusBar1 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QPushButton* m_cmdSetting = nullptr;
    QPushButton* m_cmdTerm = nullptr;
    WaitForm* m_wait = nullptr;
    QTimer m_tmrStatus;
    QTimer m_tmrLimit;
    QTimer m_tmrCycle;
    QTimer m_tmrErrPage;
    QTimer m_tmrUrlReTry;
    NavigationState m_nav;

    // Window state.
    bool m_startupPending = false;
    int m_docSlot = 1;
    int m_pressedButton = menu::NonePressed;
    bool m_logNextNavigation = false;
    bool m_suppressPageSound = false;
    int m_browserHeight = 0;
    int m_browserWidth = 0;
    int m_savedDoubleClickTime = 500;
    bool m_settingsCancelled = false;
    int m_statusTicks = 0;
    int m_idleCount = 0;
    int m_logoFrame = 2;
    int m_logoFrameCount = 0;
    bool m_statusSliding = false;
    bool m_shutdownDone = false;
    PageHook* m_pageHook = nullptr;

    // What the window owns and lends: key delivery, then the subsystems it composes.
    std::unique_ptr<key_delivery::KeyDelivery> m_keyDelivery;
    std::unique_ptr<KioskPrintHost> m_printHost;
    std::unique_ptr<KioskCallHost> m_callHost;
    std::unique_ptr<TouchPads> m_touchPads;
    std::unique_ptr<printing::PrintService> m_printService;
    std::unique_ptr<videocall::CallTerminal> m_callTerminal;
};
