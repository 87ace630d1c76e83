// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/layout/kiosk_layout.h"
#include "kiosk/settings/kiosk_settings.h"
#include "kiosk/skins/skin_lists.h"
#include "videocall/terminal_parameters.h"

#include <QFrame>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class PictureButton;
class QLabel;
class QProgressBar;
class QPushButton;
class StatusBarPanel;
class WaitForm;
namespace platform {
class BrowserPane;
}

// Lumikio's only main window: the browser pane, the menu panel with its picture buttons,
// the status and progress bars and, for maintenance, the settings and exit buttons.
class KioskForm : public QWidget {
    Q_OBJECT
public:
    KioskForm(const QString& programFolder, const QString& commandLine);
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

    // Opens the operator's settings editor modally; returns true when it saved.
    std::function<bool(KioskForm&)> openSettingsEditor;

    const KioskSettings& settings() const { return m_settings; }
    KioskSettings& settings() { return m_settings; }
    const SkinLists& skins() const { return m_skins; }
    const kiosk_layout::Layout& layout() const { return m_layout; }
    const QString& programFolder() const { return m_programFolder; }
    bool maintenanceMode() const;
    platform::BrowserPane* mainPane() const { return m_webBrowser1; }
    bool startupPending() const { return m_startupPending; }
    int savedDoubleClickTime() const { return m_savedDoubleClickTime; }
    bool menuOnLeft() const { return m_layout.menuOnLeft; }

    // Idle counting belongs to the idle time-out; until then presses only reset it.
    void ResetIdle() { m_idleCount = 0; }

signals:
    // The shutdown sequence has run; the program ends.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void applyLayout();
    void applyHelpLabels();
    void showStartupError();
    void cmdSettingClick();
    void cmdTermClick();
    QImage menuPicture(int button, int state) const;

    QString m_programFolder;
    QString m_commandLine;
    KioskSettings m_settings;
    SkinLists m_skins;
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

    // Window state.
    bool m_startupPending = false;
    int m_docSlot = 1;
    int m_pressedButton = 99;
    bool m_logNextNavigation = false;
    bool m_suppressPageSound = false;
    int m_browserHeight = 0;
    int m_browserWidth = 0;
    int m_savedDoubleClickTime = 500;
    int m_windowsVersionCode = 0;
    bool m_settingsCancelled = false;
    int m_popupOpacity = 255;
    int m_statusTicks = 0;
    int m_idleCount = 0;
    bool m_shutdownDone = false;
};
