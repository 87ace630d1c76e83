// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"
#include "kiosk/settings/settings_writer.h"
#include "kiosk/skins/picture_list.h"
#include "settings_editor/editor_fields.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QRadioButton;

namespace settings_editor {
class EditorDialogs;
}

// What the editor needs from the kiosk that opens it.
struct SettingsEditorHost {
    QString programFolder;
    QString commandLine;   // the program's command line; empty disables "現在のﾍﾟｰｼﾞ"
    KioskSettings current; // the kiosk's settings: the print time limits come from here
    QString telopSoundPath;
    QString callLogFolder;
    int callTimeLimit = 60;
    int savedDoubleClickTime = 500; // the interval the kiosk found at its start
    std::function<void(int ms)> setDoubleClickTime;
    std::function<void(int mode)> setKeyHookMode; // 0 while the editor is open, 2 after
    std::function<void()> resetIdle;
    std::function<QString()> currentPageUrl;
    settings::PostSaveSteps post; // autorun, telop sound path, call values
};

// The operator's settings editor: a settings file's fields on seven pages, checked and
// written on "設定終了".
class SettingsForm : public QDialog {
    Q_OBJECT
public:
    // With the operator's real dialogs and message boxes.
    explicit SettingsForm(SettingsEditorHost host, QWidget* parent = nullptr);
    // With dialogs and writer answers supplied by the caller (tests script them).
    SettingsForm(SettingsEditorHost host, settings_editor::EditorDialogs& dialogs,
                 settings::SettingsWriterUi& writerUi, QWidget* parent = nullptr);
    ~SettingsForm() override;

    // Opens modally and returns when the operator has cancelled or saved; true when saved.
    bool run();
    // The steps of opening, without the modal loop (run() calls it; tests drive the form
    // after it).
    void prepare();

    // Fills the fields from the settings file `path`; false when it could not be read whole.
    bool LoadSettingsIntoEditor(const QString& path);

    bool SettingsCancelled() const { return m_settingsCancelled; }
    EditorFields fields() const;
    void setFields(const EditorFields& f);
    int currentPage() const;

    // Preview state, for the kiosk's idle count and for tests.
    int previewFrameCount() const { return m_previewCount; }
    bool previewRunning() const { return m_timer1.isActive(); }

    void done(int result) override;

private:
    // Building (settings_form_pages.cpp).
    QWidget* buildFileFrame();
    QWidget* buildPage0();
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4to6(int index);
    QLineEdit* lineEdit(const QString& name);
    QLineEdit* filteredEdit(const QString& name);
    QPushButton* button(const QString& caption, const QString& name);

    // Handlers (settings_form_input.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape would cancel the dialog and lose the operator's edits; only "キャンセル" cancels.
    void keyPressEvent(QKeyEvent* event) override;
    bool filterKey(QLineEdit* field, QKeyEvent* key);
    void applyChangeRule(QLineEdit* field);
    void applyLeaveRule(QLineEdit* field);
    void setSwatch(int which, std::int32_t value);
    std::int32_t swatch(int which) const;
    void chooseColour(int which);
    void optionButtonToggled(int index);
    void logEnbChanged();
    void timeoutChanged();
    void buttonSizeChanged();

    // Handlers (settings_form.cpp).
    // True when the operator chose something (it is then in `field`).
    bool pickFileInto(QLineEdit* field, const QString& filter);
    bool pickFolderInto(QLineEdit* field, const QString& titlePrefix);
    void showLogoPreview();
    void restartLoadingPreview();
    void previewTick();
    void copyCurrentPage(QLineEdit* field);
    void showPage(int index);
    void cmdFinishClick();

    void create();

    SettingsEditorHost m_host;
    std::unique_ptr<settings_editor::EditorDialogs> m_ownDialogs;
    std::unique_ptr<settings::SettingsWriterUi> m_ownWriterUi;
    settings_editor::EditorDialogs* m_dialogs = nullptr;
    settings::SettingsWriterUi* m_writerUi = nullptr;
    bool m_settingsCancelled = true;
    bool m_closing = false;
    bool m_correcting = false;
    std::int32_t m_pdfPrintTimeOut = 0;
    std::int32_t m_htmlPrintTimeOut = 0;

    // Always visible.
    QLineEdit* m_cfgFileName = nullptr;
    QPushButton* m_command1 = nullptr;
    std::array<QPushButton*, 7> m_menuSelect{};
    QButtonGroup* m_menuGroup = nullptr;
    QStackedWidget* m_pages = nullptr;
    std::array<QGroupBox*, 7> m_frmMenu{};
    std::array<QPushButton*, 2> m_cmdMenu{};

    // Page 0.
    std::array<QCheckBox*, 14> m_check1{};
    std::array<QLineEdit*, 5> m_shellTxt{};
    std::array<QPushButton*, 5> m_command2{};
    QSlider* m_slider1 = nullptr;
    QLabel* m_imgBtn = nullptr;
    QButtonGroup* m_btnPosition = nullptr;
    QSlider* m_sldFontSize = nullptr;

    // Page 1.
    QCheckBox* m_chkMouseCursor = nullptr;
    QLineEdit* m_txtDeadEndPic = nullptr;
    QLineEdit* m_txtDeadEndSnd = nullptr;
    QLineEdit* m_txtBtnClickSnd = nullptr;
    QLineEdit* m_txtHPClickSnd = nullptr;
    QCheckBox* m_chkRClick = nullptr;
    QLineEdit* m_txtlclkContents = nullptr;
    QButtonGroup* m_logEnb = nullptr;
    QLineEdit* m_txtLogFilePath = nullptr;
    QPushButton* m_command11 = nullptr;
    QLineEdit* m_txtStartup = nullptr;
    QLineEdit* m_txtHome = nullptr;
    QLineEdit* m_txtHelp = nullptr;
    std::array<QPushButton*, 3> m_setPage{};

    // Page 2.
    QButtonGroup* m_prtSel = nullptr;
    QButtonGroup* m_logoView = nullptr;
    std::array<QLineEdit*, 2> m_txtColor{}; // txtBackColor, txtBorderColor
    std::array<QLabel*, 2> m_lblColor{};    // lblBackColor, lblBorderColor
    std::array<std::int32_t, 2> m_swatch{}; // their colour values
    QComboBox* m_cboTimeout = nullptr;
    QLineEdit* m_txtLimitSec = nullptr;
    QLineEdit* m_txtTimeOut = nullptr;
    QPushButton* m_cmdSelFile = nullptr;

    // Page 3.
    QLineEdit* m_txtLogoFile = nullptr;
    QLabel* m_imgLogo = nullptr;
    QLineEdit* m_txtLogoAC = nullptr;
    QLabel* m_imgAC = nullptr;
    std::array<QLineEdit*, 6> m_buttonFolders{}; // txtMainBtn .. txtKanaBtn

    // Pages 4 to 6.
    QLineEdit* m_txtTelopWavePath = nullptr;
    QLineEdit* m_txtLimitTime = nullptr;
    QLineEdit* m_txtsrvFilePath = nullptr;
    QCheckBox* m_chkAutoRun = nullptr;
    std::array<QLineEdit*, 3> m_txtATRX{};

    // Loading-animation preview.
    PictureList m_ilTest;
    int m_previewCount = 0;
    int m_previewPosition = 2;
    bool m_refilling = false;
    bool m_refillAgain = false;
    QTimer m_timer1;
};
