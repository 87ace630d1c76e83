// SPDX-License-Identifier: MIT
#include "settings_editor/settings_form.h"

#include "kiosk/settings/settings_file.h"
#include "kiosk/settings/ui/settings_writer_dialogs.h"
#include "kiosk/skins/builtin_pictures.h"
#include "kiosk/skins/skin_loaders.h"
#include "settings_editor/editor_dialogs.h"
#include "settings_editor/editor_loader.h"
#include "settings_editor/field_check.h"
#include "settings_editor/save_values.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Sizes the selector and page arrays; showPage ignores any index outside 0..6.
constexpr int kPageCount = 7;
// Interval of the loading preview timer: one frame every 300 ms.
constexpr int kPreviewMs = 300;
constexpr int kKioskDoubleClickMs = 1;
constexpr int kHookModeEditorOpen = 0;
constexpr int kHookModeKiosk = 2;

// Pictures larger than their preview box are shown reduced, whole.
QPixmap fitted(const QImage& image, const QSize& box) {
    // A null image gives an empty pixmap, which clears the preview label.
    if (image.isNull())
        return QPixmap();
    if (image.width() <= box.width() && image.height() <= box.height())
        return QPixmap::fromImage(image);
    // Scaled to fit with its aspect kept: 800x600 in a 400x400 box becomes 400x300.
    return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void setChoice(QButtonGroup* group, int id) {
    // An exclusive group cannot uncheck its last button; "no choice" is a state the
    // settings file can ask for (an unknown menu position, a file without the key).
    group->setExclusive(false);
    // With exclusivity off, an id matching no button (such as -1) leaves every button unchecked.
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

} // namespace

// Builds and owns the Qt dialogs and the message-box writer UI. m_dialogs and m_writerUi point
// into them, so the owning members must be initialised first.
SettingsForm::SettingsForm(SettingsEditorHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)),
      m_ownDialogs(std::make_unique<settings_editor::QtEditorDialogs>()),
      m_ownWriterUi(std::make_unique<settings::MessageBoxWriterUi>(this)),
      m_dialogs(m_ownDialogs.get()), m_writerUi(m_ownWriterUi.get()) {
    create();
}

// Uses the caller's dialogs and writer UI, which must outlive the form; the owning pointers stay
// empty.
SettingsForm::SettingsForm(SettingsEditorHost host, settings_editor::EditorDialogs& dialogs,
                           settings::SettingsWriterUi& writerUi, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_dialogs(&dialogs), m_writerUi(&writerUi) {
    create();
}

void SettingsForm::create() {
    setObjectName(u"SettingsForm"_s);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildFileFrame());

    auto* selectors = new QHBoxLayout;
    m_menuGroup = new QButtonGroup(this);
    static const char16_t* const kSelectorCaptions[kPageCount] = {
        u"設定１", u"設定２", u"設定３", u"設定４", u"テロップ設定", u"TV会議設定", u"ATRX設定"};
    for (int i = 0; i < kPageCount; ++i) {
        m_menuSelect[i] =
            button(QString::fromUtf16(kSelectorCaptions[i]), u"MenuSelect_%1"_s.arg(i));
        m_menuSelect[i]->setCheckable(true);
        m_menuGroup->addButton(m_menuSelect[i], i);
        selectors->addWidget(m_menuSelect[i]);
    }
    column->addLayout(selectors);

    m_pages = new QStackedWidget(this);
    QWidget* const contents[kPageCount] = {buildPage0(),    buildPage1(),     buildPage2(),
                                           buildPage3(),    buildPage4to6(4), buildPage4to6(5),
                                           buildPage4to6(6)};
    for (int i = 0; i < kPageCount; ++i) {
        // Page 5's frame caption differs from its selector's caption; the other pages reuse the
        // selector text.
        const QString caption = i == 5 ? u"TV会議"_s : m_menuSelect[i]->text();
        m_frmMenu[i] = new QGroupBox(caption, m_pages);
        m_frmMenu[i]->setObjectName(u"frmMenu_%1"_s.arg(i));
        auto* inner = new QVBoxLayout(m_frmMenu[i]);
        inner->addWidget(contents[i]);
        m_pages->addWidget(m_frmMenu[i]);
    }
    column->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_cmdMenu[0] = button(u"キャンセル"_s, u"cmdMenu_0"_s);
    m_cmdMenu[1] = button(u"設定終了"_s, u"cmdMenu_1"_s);
    bottom->addStretch(1);
    bottom->addWidget(m_cmdMenu[0]);
    bottom->addWidget(m_cmdMenu[1]);
    column->addLayout(bottom);

    // Laid out for the kiosk's 1024 x 768 screen.
    resize(820, 640);

    connect(m_menuGroup, &QButtonGroup::idClicked, this, [this](int id) { showPage(id); });
    connect(m_cmdMenu[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdMenu[1], &QPushButton::clicked, this, [this] { cmdFinishClick(); });
    // Events of the settings file name field go through this form's eventFilter.
    m_cfgFileName->installEventFilter(this);
    connect(m_command1, &QPushButton::clicked, this, [this] {
        // A picked file is loaded at once over the current fields; cancelling the picker changes
        // nothing.
        if (pickFileInto(m_cfgFileName, u"設定ﾌｧｲﾙ(*.cfg)|*.cfg"_s))
            LoadSettingsIntoEditor(m_cfgFileName->text());
    });
    for (int i = 0; i < kOptionButtonCount; ++i) {
        connect(m_check1[kFirstOptionButton + i], &QCheckBox::stateChanged, this,
                [this, i] { optionButtonToggled(i); });
        connect(m_command2[i], &QPushButton::clicked, this,
                [this, i] { pickFileInto(m_shellTxt[i], u"実行ﾌｧｲﾙ(*.exe)|*.exe"_s); });
        // Run once now, so the initial state is applied without waiting for a checkbox change.
        optionButtonToggled(i);
    }
    connect(m_slider1, &QSlider::valueChanged, this, [this] { buttonSizeChanged(); });
    buttonSizeChanged();
    connect(m_logEnb, &QButtonGroup::idToggled, this, [this] { logEnbChanged(); });
    connect(m_command11, &QPushButton::clicked, this,
            [this] { pickFolderInto(m_txtLogFilePath, u"ログファイルの"_s); });
    QLineEdit* const pageFields[] = {m_txtStartup, m_txtHome, m_txtHelp};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* field = pageFields[i];
        connect(m_setPage[i], &QPushButton::clicked, this,
                [this, field] { copyCurrentPage(field); });
    }
    connect(m_cboTimeout, &QComboBox::currentIndexChanged, this, [this] { timeoutChanged(); });
    // Starts with no timeout selected. timeoutChanged is then called directly, since the signal
    // fires only when the index really changes.
    m_cboTimeout->setCurrentIndex(-1);
    timeoutChanged();
    connect(m_cmdSelFile, &QPushButton::clicked, this,
            [this] { pickFileInto(m_txtTimeOut, u"実行ﾌｧｲﾙ(*.exe)|*.exe|全てのﾌｧｲﾙ(*.*)|*.*"_s); });

    m_timer1.setInterval(kPreviewMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] { previewTick(); });

    // Every widget starts from the default field values; prepare loads the actual file later.
    setFields(EditorFields());
    showPage(0);
}

SettingsForm::~SettingsForm() = default;

void SettingsForm::prepare() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (m_host.setDoubleClickTime)
        m_host.setDoubleClickTime(m_host.savedDoubleClickTime);
    if (m_host.setKeyHookMode)
        m_host.setKeyHookMode(kHookModeEditorOpen);
    // Stays true unless cmdFinishClick writes the settings, so any other way out reports a cancel.
    m_settingsCancelled = true;
    m_closing = false;

    // The file path, telop and call values are set before loading. The loader starts from fields()
    // and keeps values for keys the file lacks, so these survive unless the file sets them.
    m_cfgFileName->setText(settings::ReadSettingsPath(m_host.programFolder));
    m_txtTelopWavePath->setText(m_host.telopSoundPath);
    m_txtsrvFilePath->setText(m_host.callLogFolder);
    m_txtLimitTime->setText(QString::number(m_host.callTimeLimit));
    m_pdfPrintTimeOut = m_host.current.PDF_PrintTimeOut;
    m_htmlPrintTimeOut = m_host.current.Html_PrintTimeOut;

    // The load result is not checked: on a bad line, the lines before it stay applied and the
    // editor still opens.
    LoadSettingsIntoEditor(m_cfgFileName->text());

    showLogoPreview();
    restartLoadingPreview();

    setWindowTitle(
        u"Harvelo　設定　(Version %1.%2)"_s.arg(LUMIKIO_VERSION_MAJOR).arg(LUMIKIO_VERSION_MINOR));
    showPage(0);
    // The autorun box is unchecked when the host gives no way to query it.
    m_chkAutoRun->setChecked(m_host.post.autorunExists && m_host.post.autorunExists());
    // Without a command line the three "set from current page" buttons are disabled.
    if (m_host.commandLine.isEmpty()) {
        for (QPushButton* b : m_setPage)
            b->setEnabled(false);
    }
}

bool SettingsForm::run() {
    prepare();
    // If the dialog was already closed while prepare processed events, exec is skipped.
    if (!m_closing)
        exec();
    return !m_settingsCancelled;
}

void SettingsForm::done(int result) {
    // The restore runs only once, however many times done is called. m_closing also stops the
    // loading preview loop and blocks its timer restart.
    if (!m_closing) {
        m_closing = true;
        m_timer1.stop();
        if (m_host.setDoubleClickTime)
            m_host.setDoubleClickTime(kKioskDoubleClickMs);
        if (m_host.setKeyHookMode)
            m_host.setKeyHookMode(kHookModeKiosk);
    }
    QDialog::done(result);
}

bool SettingsForm::LoadSettingsIntoEditor(const QString& path) {
    // Starts from the widgets' current values, so missing keys keep them. The result is shown even
    // on failure, so lines read before the bad one appear.
    EditorFields f = fields();
    const bool ok = settings_editor::LoadEditorFields(path, f);
    setFields(f);
    return ok;
}

int SettingsForm::currentPage() const {
    return m_pages->currentIndex();
}

void SettingsForm::showPage(int index) {
    if (index < 0 || index >= kPageCount)
        return;
    m_pages->setCurrentIndex(index);
    m_menuSelect[index]->setChecked(true);
}

EditorFields SettingsForm::fields() const {
    EditorFields f;
    // Fourteen checkboxes are read here and set the same way in setFields.
    for (int i = 0; i < 14; ++i)
        f.Check1[i] = m_check1[i]->isChecked();
    for (int i = 0; i < kOptionButtonCount; ++i)
        f.ShellTxt[i] = m_shellTxt[i]->text();
    f.Slider1 = m_slider1->value();
    // checkedId gives -1 when no radio button of the group is checked; setChoice can show that
    // state again.
    f.btnPosition = m_btnPosition->checkedId();
    f.sldFontSize = m_sldFontSize->value();
    f.chkMouseCursor = m_chkMouseCursor->isChecked();
    f.txtDeadEndPic = m_txtDeadEndPic->text();
    f.txtDeadEndSnd = m_txtDeadEndSnd->text();
    f.txtBtnClickSnd = m_txtBtnClickSnd->text();
    f.txtHPClickSnd = m_txtHPClickSnd->text();
    f.chkRClick = m_chkRClick->isChecked();
    f.txtlclkContents = m_txtlclkContents->text();
    f.LogEnb = m_logEnb->checkedId();
    f.txtLogFilePath = m_txtLogFilePath->text();
    f.txtStartup = m_txtStartup->text();
    f.txtHome = m_txtHome->text();
    f.txtHelp = m_txtHelp->text();
    f.prtSel = m_prtSel->checkedId();
    f.LogoView = m_logoView->checkedId();
    f.txtBackColor = m_txtColor[0]->text();
    f.txtBorderColor = m_txtColor[1]->text();
    f.cboTimeout = m_cboTimeout->currentIndex();
    f.txtLimitSec = m_txtLimitSec->text();
    f.txtTimeOut = m_txtTimeOut->text();
    f.txtLogoFile = m_txtLogoFile->text();
    f.txtLogoAC = m_txtLogoAC->text();
    f.txtMainBtn = m_buttonFolders[0]->text();
    f.txtUrlBtn = m_buttonFolders[1]->text();
    f.txtKbdBtn = m_buttonFolders[2]->text();
    f.txtAlphaBtn = m_buttonFolders[3]->text();
    f.txtMarkBtn = m_buttonFolders[4]->text();
    f.txtKanaBtn = m_buttonFolders[5]->text();
    f.txtTelopWavePath = m_txtTelopWavePath->text();
    f.txtLimitTime = m_txtLimitTime->text();
    f.txtsrvFilePath = m_txtsrvFilePath->text();
    f.chkAutoRun = m_chkAutoRun->isChecked();
    f.txtATRX_Wait = m_txtATRX[0]->text();
    f.txtATRX_Wait2 = m_txtATRX[1]->text();
    f.txtATRX_Wav = m_txtATRX[2]->text();
    // The print timeouts have no widget; they pass through members so that loading and saving keep
    // them.
    f.PDF_PrintTimeOut = m_pdfPrintTimeOut;
    f.Html_PrintTimeOut = m_htmlPrintTimeOut;
    return f;
}

void SettingsForm::setFields(const EditorFields& f) {
    for (int i = 0; i < 14; ++i)
        m_check1[i]->setChecked(f.Check1[i]);
    for (int i = 0; i < kOptionButtonCount; ++i)
        m_shellTxt[i]->setText(f.ShellTxt[i]);
    m_slider1->setValue(f.Slider1);
    setChoice(m_btnPosition, f.btnPosition);
    m_sldFontSize->setValue(f.sldFontSize);
    m_chkMouseCursor->setChecked(f.chkMouseCursor);
    m_txtDeadEndPic->setText(f.txtDeadEndPic);
    m_txtDeadEndSnd->setText(f.txtDeadEndSnd);
    m_txtBtnClickSnd->setText(f.txtBtnClickSnd);
    m_txtHPClickSnd->setText(f.txtHPClickSnd);
    m_chkRClick->setChecked(f.chkRClick);
    m_txtlclkContents->setText(f.txtlclkContents);
    setChoice(m_logEnb, f.LogEnb);
    // Called directly so the dependent widgets follow the group even when setChoice changed
    // nothing and no toggle signal was sent.
    logEnbChanged();
    m_txtLogFilePath->setText(f.txtLogFilePath);
    m_txtStartup->setText(f.txtStartup);
    m_txtHome->setText(f.txtHome);
    m_txtHelp->setText(f.txtHelp);
    setChoice(m_prtSel, f.prtSel);
    setChoice(m_logoView, f.LogoView);
    m_txtColor[0]->setText(f.txtBackColor);
    m_txtColor[1]->setText(f.txtBorderColor);
    // An index of -1 (no selection) is accepted and shown as an empty combo box.
    m_cboTimeout->setCurrentIndex(f.cboTimeout);
    m_txtLimitSec->setText(f.txtLimitSec);
    m_txtTimeOut->setText(f.txtTimeOut);
    m_txtLogoFile->setText(f.txtLogoFile);
    m_txtLogoAC->setText(f.txtLogoAC);
    m_buttonFolders[0]->setText(f.txtMainBtn);
    m_buttonFolders[1]->setText(f.txtUrlBtn);
    m_buttonFolders[2]->setText(f.txtKbdBtn);
    m_buttonFolders[3]->setText(f.txtAlphaBtn);
    m_buttonFolders[4]->setText(f.txtMarkBtn);
    m_buttonFolders[5]->setText(f.txtKanaBtn);
    m_txtTelopWavePath->setText(f.txtTelopWavePath);
    m_txtLimitTime->setText(f.txtLimitTime);
    m_txtsrvFilePath->setText(f.txtsrvFilePath);
    m_chkAutoRun->setChecked(f.chkAutoRun);
    m_txtATRX[0]->setText(f.txtATRX_Wait);
    m_txtATRX[1]->setText(f.txtATRX_Wait2);
    m_txtATRX[2]->setText(f.txtATRX_Wav);
    m_pdfPrintTimeOut = f.PDF_PrintTimeOut;
    m_htmlPrintTimeOut = f.Html_PrintTimeOut;
}

bool SettingsForm::pickFileInto(QLineEdit* field, const QString& filter) {
    const QString chosen =
        m_dialogs->pickFile(this, settings_editor::fileDialogStart(field->text(), filter));
    // An empty answer means the dialog was cancelled: the field is left as it was and the caller
    // is told false.
    if (chosen.isEmpty())
        return false;
    field->setText(chosen);
    return true;
}

bool SettingsForm::pickFolderInto(QLineEdit* field, const QString& titlePrefix) {
    const QString chosen =
        m_dialogs->pickFolder(this, titlePrefix + u"フォルダを選択してください。"_s, field->text());
    if (chosen.isEmpty())
        return false;
    field->setText(chosen);
    return true;
}

void SettingsForm::showLogoPreview() {
    const QString path = m_txtLogoFile->text();
    QImage logo;
    // A blank path leaves the image null and clears the preview; a file that cannot be loaded
    // shows the replacement logo instead.
    if (!path.trimmed().isEmpty()) {
        logo = skins::LoadLogoFile(path);
        if (logo.isNull())
            logo = skins::ReplacementLogo();
    }
    m_imgLogo->setPixmap(fitted(logo, m_imgLogo->size()));
}

void SettingsForm::restartLoadingPreview() {
    // Events run while the frames are read; a second request meanwhile (Enter again, a new
    // folder) must not fill the same list from inside the first fill.
    if (m_refilling) {
        m_refillAgain = true;
        return;
    }
    m_refilling = true;
    // Repeats while another request came in during the fill, unless the form began closing
    // meanwhile.
    do {
        m_refillAgain = false;
        m_timer1.stop();
        skins::FillLoadingFrames(m_ilTest, m_txtLogoFile->text(), m_txtLogoAC->text().trimmed(),
                                 skins::ReplacementLogo(),
                                 [] { QCoreApplication::processEvents(); });
    } while (m_refillAgain && !m_closing);
    m_refilling = false;
    // While closing, the preview timer is not restarted.
    if (m_closing)
        return;
    m_previewCount = m_ilTest.count();
    // The preview plays frames 2 to count: previewTick goes back to 2 after the last.
    m_previewPosition = 2;
    m_timer1.start();
}

void SettingsForm::previewTick() {
    const QImage frame = m_ilTest.at(m_previewPosition);
    m_imgAC->setPixmap(fitted(frame, m_imgAC->size()));
    ++m_previewPosition;
    if (m_previewPosition > m_previewCount)
        m_previewPosition = 2;
    // Each tick calls the host's resetIdle, so while the preview runs it does so every 300 ms.
    if (m_host.resetIdle)
        m_host.resetIdle();
}

void SettingsForm::copyCurrentPage(QLineEdit* field) {
    if (!m_host.currentPageUrl)
        return;
    // Only %20 is turned back into spaces; other escapes in the URL are kept.
    field->setText(m_host.currentPageUrl().replace(u"%20"_s, u" "_s));
}

void SettingsForm::cmdFinishClick() {
    const EditorFields f = fields();
    // Nothing is written while any item fails; the message is shown and the form stays open.
    if (const auto error = settings_editor::FindFieldError(f, m_host.programFolder)) {
        m_dialogs->showFieldError(this, *error);
        return;
    }
    // The kiosk's current settings are passed with only the two print timeouts replaced by the
    // edited ones.
    KioskSettings current = m_host.current;
    current.PDF_PrintTimeOut = f.PDF_PrintTimeOut;
    current.Html_PrintTimeOut = f.Html_PrintTimeOut;
    // A failed or refused write returns here, leaving the form open and m_settingsCancelled true.
    if (!settings::WriteSettings(m_host.programFolder, m_cfgFileName->text(),
                                 settings_editor::toSettingsFileValues(f), current, *m_writerUi,
                                 m_host.post))
        return;
    m_settingsCancelled = false;
    // accept reaches done, which restores the double-click time and key hook mode before closing.
    accept();
}
