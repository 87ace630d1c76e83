// SPDX-License-Identifier: MIT
// The controls of the settings editor, page by page.
#include "settings_editor/settings_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty group box parented to `parent`; each caller gives it a layout and fills it.
QGroupBox* frame(const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    return box;
}

// The button is made without a parent and is owned once a layout puts it in its frame; the id
// registered here is what checkedId returns, so it must match the ids the handlers test.
QRadioButton* radio(const QString& caption, const QString& name, QButtonGroup* group, int id) {
    auto* r = new QRadioButton(caption);
    r->setObjectName(name);
    group->addButton(r, id);
    return r;
}

// Made without a parent, like radio and label; the layout that receives it makes it a child of the
// frame.
QCheckBox* checkBox(const QString& caption, const QString& name) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

QLabel* label(const QString& text) {
    return new QLabel(text);
}

} // namespace

// Parented to the form at once, so the edit is owned even before a layout reparents it; the object
// name is its only other setting.
QLineEdit* SettingsForm::lineEdit(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
}

// Installs the form as event filter, so key presses and focus-out pass through eventFilter,
// filterKey and applyLeaveRule.
QLineEdit* SettingsForm::filteredEdit(const QString& name) {
    QLineEdit* edit = lineEdit(name);
    edit->installEventFilter(this);
    // Text committed by an input method never passes the key filter; these fields only
    // take ASCII digits and letters anyway.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

QPushButton* SettingsForm::button(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Enter belongs to the text boxes (it loads a file, applies a colour, ...): no button of
    // this window may take it as its default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The edit takes the row's stretch so the browse button keeps its size.
QWidget* SettingsForm::buildFileFrame() {
    auto* box = frame(u"設定ファイル"_s, this);
    auto* row = new QHBoxLayout(box);
    m_cfgFileName = lineEdit(u"cfgFileName"_s);
    m_command1 = button(u"参照"_s, u"Command1"_s);
    row->addWidget(label(u"ファイル名："_s));
    row->addWidget(m_cfgFileName, 1);
    row->addWidget(m_command1);
    return box;
}

QWidget* SettingsForm::buildPage0() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* size = frame(u"ボタンサイズ"_s, page);
    auto* sizeLayout = new QGridLayout(size);
    m_slider1 = new QSlider(Qt::Horizontal, size);
    m_slider1->setObjectName(u"Slider1"_s);
    // The range matches buttonSizeChanged: 30 shrinks the preview to 0.65 of full size, 100 gives
    // full size.
    m_slider1->setRange(30, 100);
    m_imgBtn = new QLabel(size);
    m_imgBtn->setObjectName(u"imgBtn"_s);
    m_imgBtn->setFrameShape(QFrame::Box);
    sizeLayout->addWidget(label(u"30%"_s), 0, 0);
    sizeLayout->addWidget(m_slider1, 0, 1);
    sizeLayout->addWidget(label(u"100%"_s), 0, 2);
    sizeLayout->addWidget(m_imgBtn, 1, 0, 1, 3, Qt::AlignCenter);
    // 840 / 15 = 56 pixels is the full preview height; 4 more gives 60, so the row already fits
    // the largest preview and does not grow as the slider moves.
    sizeLayout->setRowMinimumHeight(1, 840 / 15 + 4);

    auto* options = frame(u"オプションボタン設定"_s, page);
    auto* optionLayout = new QGridLayout(options);
    static const char16_t* const kOptionCaptions[] = {u"オプションボタン１", u"オプションボタン２",
                                                      u"オプションボタン３", u"オプションボタン４",
                                                      u"オプションボタン５"};
    // Option check boxes go into m_check1 after the standard ones, at kFirstOptionButton + i,
    // while their shell fields and browse buttons use i; optionButtonToggled maps between the two,
    // and the object names carry the m_check1 index.
    for (int i = 0; i < kOptionButtonCount; ++i) {
        const int index = kFirstOptionButton + i;
        m_check1[index] =
            checkBox(QString::fromUtf16(kOptionCaptions[i]), u"Check1_%1"_s.arg(index));
        m_shellTxt[i] = lineEdit(u"ShellTxt_%1"_s.arg(index));
        m_command2[i] = button(u"参照"_s, u"Command2_%1"_s.arg(index));
        optionLayout->addWidget(m_check1[index], i, 0);
        optionLayout->addWidget(m_shellTxt[i], i, 1);
        optionLayout->addWidget(m_command2[i], i, 2);
    }

    auto* position = frame(u"ｺﾝｿｰﾙ表示位置指定"_s, page);
    auto* positionLayout = new QVBoxLayout(position);
    // Ids 0 to 2 follow the order of the three choices.
    m_btnPosition = new QButtonGroup(this);
    positionLayout->addWidget(radio(u"画面右側に表示"_s, u"btnPosition_0"_s, m_btnPosition, 0));
    positionLayout->addWidget(radio(u"画面左側に表示"_s, u"btnPosition_1"_s, m_btnPosition, 1));
    positionLayout->addWidget(
        radio(u"表示しない(全画面表示)"_s, u"btnPosition_2"_s, m_btnPosition, 2));

    auto* standard = frame(u"標準ボタン選択"_s, page);
    auto* standardLayout = new QGridLayout(standard);
    static const char16_t* const kStandardCaptions[] = {
        u"戻るボタン",    u"進むボタン",       u"中止ボタン", u"更新ボタン", u"ホームボタン",
        u"URL入力ボタン", u"文字大きさボタン", u"印刷ボタン", u"終了ボタン"};
    // The standard check boxes fill m_check1 from 0 up to kFirstOptionButton, three to a row: i /
    // 3 gives the row and i % 3 the column, so i = 7 lands in row 2, column 1.
    for (int i = 0; i < kFirstOptionButton; ++i) {
        m_check1[i] = checkBox(QString::fromUtf16(kStandardCaptions[i]), u"Check1_%1"_s.arg(i));
        standardLayout->addWidget(m_check1[i], i / 3, i % 3);
    }

    auto* font = frame(u"フォントサイズ"_s, page);
    auto* fontLayout = new QHBoxLayout(font);
    m_sldFontSize = new QSlider(Qt::Horizontal, font);
    m_sldFontSize->setObjectName(u"sldFontSize"_s);
    // Five positions, 0 to 4, from 小 to 大, with ticks to mark them.
    m_sldFontSize->setRange(0, 4);
    m_sldFontSize->setTickPosition(QSlider::TicksBelow);
    fontLayout->addWidget(label(u"小"_s));
    fontLayout->addWidget(m_sldFontSize, 1);
    fontLayout->addWidget(label(u"大"_s));

    // Row 0 holds size and position side by side, row 1 the option rows across both columns, row 2
    // the standard buttons and font size.
    grid->addWidget(size, 0, 0);
    grid->addWidget(position, 0, 1);
    grid->addWidget(options, 1, 0, 1, 2);
    grid->addWidget(standard, 2, 0);
    grid->addWidget(font, 2, 1);
    return page;
}

QWidget* SettingsForm::buildPage1() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);

    auto* mouse = frame(u"マウス"_s, page);
    auto* mouseLayout = new QGridLayout(mouse);
    m_chkMouseCursor = checkBox(u"マウスカーソル　非表示："_s, u"chkMouseCursor"_s);
    // Right-to-left places the box after its caption, which ends in a colon.
    m_chkMouseCursor->setLayoutDirection(Qt::RightToLeft);
    m_chkRClick = checkBox(u"右ボタンクリック　無効："_s, u"chkRClick"_s);
    m_chkRClick->setLayoutDirection(Qt::RightToLeft);
    mouseLayout->addWidget(m_chkMouseCursor, 0, 0, 1, 2, Qt::AlignLeft);
    mouseLayout->addWidget(m_chkRClick, 0, 2, Qt::AlignLeft);
    // `field` is a reference to the member pointer, so assigning through it in the loop fills the
    // member itself.
    struct FileRow {
        const char16_t* caption;
        QLineEdit*& field;
        const char16_t* fieldName;
        const char16_t* buttonName;
        const char16_t* filter;
    };
    // Filters are pairs of description and pattern separated by '|', handed unchanged to
    // pickFileInto.
    const FileRow rows[] = {
        {u"無効コンテンツ警告表示：", m_txtDeadEndPic, u"txtDeadEndPic", u"Command14",
         u"ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.bmp|JPGﾌｧｲﾙ(*.jpg)|*.jpg|GIFﾌｧｲﾙ(*.gif)|*.gif"},
        {u"無効コンテンツ警告音：", m_txtDeadEndSnd, u"txtDeadEndSnd", u"Command15",
         u"Waveﾌｧｲﾙ(*.wav)|*.wav"},
        {u"ボタンクリック効果音：", m_txtBtnClickSnd, u"txtBtnClickSnd", u"Command16",
         u"Waveﾌｧｲﾙ(*.wav)|*.wav"},
        {u"コンテンツクリック効果音：", m_txtHPClickSnd, u"txtHPClickSnd", u"Command17",
         u"Waveﾌｧｲﾙ(*.wav)|*.wav"},
    };
    // Row 0 holds the two check boxes, so the file rows start at 1.
    int r = 1;
    for (const FileRow& row : rows) {
        row.field = lineEdit(QString::fromUtf16(row.fieldName));
        QPushButton* browse = button(u"参照"_s, QString::fromUtf16(row.buttonName));
        // The lambda captures copies of the pointer and the filter, not the row, which belongs to
        // the local array.
        QLineEdit* field = row.field;
        const QString filter = QString::fromUtf16(row.filter);
        connect(browse, &QPushButton::clicked, this,
                [this, field, filter] { pickFileInto(field, filter); });
        mouseLayout->addWidget(label(QString::fromUtf16(row.caption)), r, 0);
        mouseLayout->addWidget(row.field, r, 1, 1, 2);
        mouseLayout->addWidget(browse, r, 3);
        ++r;
    }
    // No browse button here; the edit spans columns 1 to 3 instead.
    m_txtlclkContents = lineEdit(u"txtlclkContents"_s);
    mouseLayout->addWidget(label(u"左クリック無効コンテンツ："_s), r, 0);
    mouseLayout->addWidget(m_txtlclkContents, r, 1, 1, 3);

    auto* log = frame(u"履歴ファイル指定"_s, page);
    auto* logLayout = new QGridLayout(log);
    // Id 0 is 記録しない and id 1 記録する; logEnbChanged enables the path and its button only for id 1.
    m_logEnb = new QButtonGroup(this);
    m_txtLogFilePath = lineEdit(u"txtLogFilePath"_s);
    m_command11 = button(u"参照"_s, u"Command11"_s);
    logLayout->addWidget(label(u"履歴記録："_s), 0, 0);
    logLayout->addWidget(radio(u"記録しない"_s, u"LogEnb_0"_s, m_logEnb, 0), 0, 1);
    logLayout->addWidget(radio(u"記録する"_s, u"LogEnb_1"_s, m_logEnb, 1), 0, 2);
    logLayout->addWidget(label(u"ﾌｧｲﾙﾊﾟｽ："_s), 1, 0);
    logLayout->addWidget(m_txtLogFilePath, 1, 1, 1, 2);
    logLayout->addWidget(m_command11, 1, 3);

    auto* pages = frame(u"ページ指定"_s, page);
    auto* pageLayout = new QGridLayout(pages);
    static const char16_t* const kPageLabels[] = {u"ｽﾀｰﾄｱｯﾌﾟ ：", u"ホーム ：", u"ヘルプ ："};
    // Addresses of the members, so the loop can assign each one by index.
    QLineEdit** pageFields[] = {&m_txtStartup, &m_txtHome, &m_txtHelp};
    static const char16_t* const kPageNames[] = {u"txtStartup", u"txtHome", u"txtHelp"};
    for (int i = 0; i < 3; ++i) {
        *pageFields[i] = lineEdit(QString::fromUtf16(kPageNames[i]));
        // Object names run setPage_0 to setPage_2, in the order startup, home, help.
        m_setPage[i] = button(u"現在のﾍﾟｰｼﾞ"_s, u"setPage_%1"_s.arg(i));
        pageLayout->addWidget(label(QString::fromUtf16(kPageLabels[i])), i, 0);
        pageLayout->addWidget(*pageFields[i], i, 1);
        pageLayout->addWidget(m_setPage[i], i, 2);
    }

    column->addWidget(mouse);
    column->addWidget(log);
    column->addWidget(pages);
    column->addStretch(1);
    return page;
}

QWidget* SettingsForm::buildPage2() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* print = frame(u"印刷方法"_s, page);
    auto* printLayout = new QVBoxLayout(print);
    // Id 0 prints as shown, id 1 frame by frame.
    m_prtSel = new QButtonGroup(this);
    printLayout->addWidget(radio(u"見た通り印刷する"_s, u"prtSel_0"_s, m_prtSel, 0));
    printLayout->addWidget(radio(u"フレーム単位で印刷する"_s, u"prtSel_1"_s, m_prtSel, 1));

    // Id 0 shows the logo screen, id 1 does not.
    auto* logo = frame(u"ロゴ表示"_s, page);
    auto* logoLayout = new QVBoxLayout(logo);
    m_logoView = new QButtonGroup(this);
    logoLayout->addWidget(radio(u"ロゴ画面を表示する"_s, u"LogoView_0"_s, m_logoView, 0));
    logoLayout->addWidget(radio(u"ロゴ画面を表示しない"_s, u"LogoView_1"_s, m_logoView, 1));

    auto* colours = frame(u"背景／境界色指定"_s, page);
    auto* colourLayout = new QGridLayout(colours);
    static const char16_t* const kColourLabels[] = {u"背景色", u"境界色"};
    static const char16_t* const kColourFields[] = {u"txtBackColor", u"txtBorderColor"};
    static const char16_t* const kSwatches[] = {u"lblBackColor", u"lblBorderColor"};
    static const char16_t* const kColourButtons[] = {u"cmdBkColor", u"cmdBdColor"};
    // For each colour: a filtered edit, a swatch label and a 色指定 button, all indexed by i so
    // m_txtColor, m_lblColor and m_swatch line up with chooseColour and setSwatch.
    for (int i = 0; i < 2; ++i) {
        m_txtColor[i] = filteredEdit(QString::fromUtf16(kColourFields[i]));
        m_txtColor[i]->setMaximumWidth(100);
        m_lblColor[i] = new QLabel(colours);
        m_lblColor[i]->setObjectName(QString::fromUtf16(kSwatches[i]));
        m_lblColor[i]->setFrameShape(QFrame::Box);
        m_lblColor[i]->setFixedSize(40, 20);
        // Without automatic background fill the label would not paint the Window colour that
        // setSwatch sets.
        m_lblColor[i]->setAutoFillBackground(true);
        QPushButton* choose = button(u"色指定"_s, QString::fromUtf16(kColourButtons[i]));
        // i is captured by value, so each button and edit keeps its own index.
        connect(choose, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        // textChanged fires for typed text and for text set by code alike, so every change passes
        // the colour rule.
        connect(m_txtColor[i], &QLineEdit::textChanged, this,
                [this, i] { applyChangeRule(m_txtColor[i]); });
        colourLayout->addWidget(label(QString::fromUtf16(kColourLabels[i])), i, 0);
        colourLayout->addWidget(label(u"RGB(16進) ="_s), i, 1);
        colourLayout->addWidget(m_txtColor[i], i, 2);
        colourLayout->addWidget(m_lblColor[i], i, 3);
        colourLayout->addWidget(choose, i, 4);
    }
    // The empty column 5 takes the extra width, keeping the colour controls packed to the left.
    colourLayout->setColumnStretch(5, 1);

    auto* timeout = frame(u"自動設定"_s, page);
    auto* timeoutLayout = new QGridLayout(timeout);
    m_txtLimitSec = filteredEdit(u"txtLimitSec"_s);
    m_txtLimitSec->setMaximumWidth(80);
    // Like the colour fields, every change to the seconds runs its change rule.
    connect(m_txtLimitSec, &QLineEdit::textChanged, this,
            [this] { applyChangeRule(m_txtLimitSec); });
    m_cboTimeout = new QComboBox(timeout);
    m_cboTimeout->setObjectName(u"cboTimeout"_s);
    // Order matters: timeoutChanged treats index 2, the third entry, as the one that needs the
    // program path below.
    m_cboTimeout->addItems({u"ホーム設定のページへ戻る"_s, u"Harveloを終了する"_s,
                            u"Harveloを終了し、以下のプログラムを実行する"_s,
                            u"Harveloを終了し、ｼｽﾃﾑ標準のｽｸﾘｰﾝｾｰﾊﾞｰを実行する"_s});
    // A plain edit: no key filter, so any path can be typed.
    m_txtTimeOut = lineEdit(u"txtTimeOut"_s);
    m_cmdSelFile = button(u"参 照"_s, u"cmdSelFile"_s);
    timeoutLayout->addWidget(m_txtLimitSec, 0, 0);
    timeoutLayout->addWidget(label(u"秒後に"_s), 0, 1);
    timeoutLayout->addWidget(m_cboTimeout, 0, 2, 1, 2);
    timeoutLayout->addWidget(m_txtTimeOut, 1, 0, 1, 3);
    timeoutLayout->addWidget(m_cmdSelFile, 1, 3);
    timeoutLayout->setColumnStretch(2, 1);

    grid->addWidget(print, 0, 0);
    grid->addWidget(logo, 0, 1);
    grid->addWidget(colours, 1, 0, 1, 2);
    grid->addWidget(timeout, 2, 0, 1, 2);
    // Row 3 takes the extra height so the frames stay at the top.
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* SettingsForm::buildPage3() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* logo = frame(u"ロゴ画像"_s, page);
    auto* logoLayout = new QGridLayout(logo);
    m_txtLogoFile = lineEdit(u"txtLogoFile"_s);
    // The filter is installed without the input-method switch-off of filteredEdit: only Enter is
    // acted on here, to show the preview, and typed characters pass filterKey untouched.
    m_txtLogoFile->installEventFilter(this);
    QPushButton* command3 = button(u"参照"_s, u"Command3"_s);
    // The preview is refreshed only when the operator actually chose a file.
    connect(command3, &QPushButton::clicked, this, [this] {
        if (pickFileInto(m_txtLogoFile,
                         u"bmpﾌｧｲﾙ(*.bmp)|*.bmp|jpgﾌｧｲﾙ(*.jpg)|*.jpg|gifﾌｧｲﾙ(*.gif)|*.gif"_s))
            showLogoPreview();
    });
    m_imgLogo = new QLabel(logo);
    m_imgLogo->setObjectName(u"imgLogo"_s);
    // Both previews are a fixed 150 × 80 pixels, so a large picture does not resize the page.
    m_imgLogo->setFixedSize(150, 80);
    m_imgLogo->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(m_txtLogoFile, 0, 0);
    logoLayout->addWidget(command3, 0, 1);
    logoLayout->addWidget(m_imgLogo, 1, 0, 1, 2, Qt::AlignCenter);

    auto* loading = frame(u"ロード中画像"_s, page);
    auto* loadingLayout = new QGridLayout(loading);
    m_txtLogoAC = lineEdit(u"txtLogoAC"_s);
    // Same filter as the logo field: Enter restarts the loading preview.
    m_txtLogoAC->installEventFilter(this);
    QPushButton* command4 = button(u"参照"_s, u"Command4"_s);
    connect(command4, &QPushButton::clicked, this, [this] {
        if (pickFolderInto(m_txtLogoAC, u"ロード中画像の"_s))
            restartLoadingPreview();
    });
    m_imgAC = new QLabel(loading);
    m_imgAC->setObjectName(u"imgAC"_s);
    m_imgAC->setFixedSize(150, 80);
    m_imgAC->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(m_txtLogoAC, 0, 0);
    loadingLayout->addWidget(command4, 0, 1);
    loadingLayout->addWidget(m_imgAC, 1, 0, 1, 2, Qt::AlignCenter);

    auto* buttons = frame(u"ボタン画像指定"_s, page);
    auto* buttonLayout = new QGridLayout(buttons);
    struct FolderRow {
        const char16_t* caption;
        const char16_t* fieldName;
        const char16_t* titlePrefix;
    };
    // Row order must match m_buttonFolders, from txtMainBtn to txtKanaBtn.
    static const FolderRow kRows[] = {
        {u"ﾒｲﾝﾎﾞﾀﾝ", u"txtMainBtn", u"メインボタンの"},
        {u"URLﾎﾞﾀﾝ", u"txtUrlBtn", u"URL入力ボタンの"},
        {u"ｷｰﾎﾞｰﾄﾞﾎﾞﾀﾝ", u"txtKbdBtn", u"キーボードボタンの"},
        {u"英数字ﾎﾞﾀﾝ", u"txtAlphaBtn", u"英数字ボタンの"},
        {u"記号ﾎﾞﾀﾝ", u"txtMarkBtn", u"記号ボタンの"},
        {u"仮名ﾎﾞﾀﾝ", u"txtKanaBtn", u"かなボタンの"},
    };
    for (int i = 0; i < 6; ++i) {
        QLineEdit* field = lineEdit(QString::fromUtf16(kRows[i].fieldName));
        // With the filter, Enter in these fields is swallowed by filterKey and does nothing; other
        // keys pass.
        field->installEventFilter(this);
        m_buttonFolders[i] = field;
        // Browse buttons are named Command5 to Command10.
        QPushButton* browse = button(u"参照"_s, u"Command%1"_s.arg(5 + i));
        const QString prefix = QString::fromUtf16(kRows[i].titlePrefix);
        connect(browse, &QPushButton::clicked, this,
                [this, field, prefix] { pickFolderInto(field, prefix); });
        buttonLayout->addWidget(label(QString::fromUtf16(kRows[i].caption)), i, 0);
        buttonLayout->addWidget(field, i, 1);
        buttonLayout->addWidget(browse, i, 2);
    }

    grid->addWidget(logo, 0, 0);
    grid->addWidget(loading, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* SettingsForm::buildPage4to6(int index) {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    // Index 4 builds the page with txtTelopWavePath, 5 the one with the call time limit and log
    // folder, and any other value the one with chkAutoRun and the txtATRX fields.
    if (index == 4) {
        auto* wave = frame(u"再生Waveﾌｧｲﾙ指定"_s, page);
        auto* row = new QHBoxLayout(wave);
        m_txtTelopWavePath = lineEdit(u"txtTelopWavePath"_s);
        QPushButton* command12 = button(u"参照"_s, u"Command12"_s);
        connect(command12, &QPushButton::clicked, this,
                [this] { pickFileInto(m_txtTelopWavePath, u"waveﾌｧｲﾙ(*.wav)|*.wav"_s); });
        row->addWidget(m_txtTelopWavePath, 1);
        row->addWidget(command12);
        column->addWidget(wave);
    } else if (index == 5) {
        auto* limit = frame(u"通話画面タイムアウト"_s, page);
        auto* row = new QHBoxLayout(limit);
        // A filtered edit with its own change rule, handled like txtLimitSec.
        m_txtLimitTime = filteredEdit(u"txtLimitTime"_s);
        m_txtLimitTime->setMaximumWidth(80);
        connect(m_txtLimitTime, &QLineEdit::textChanged, this,
                [this] { applyChangeRule(m_txtLimitTime); });
        row->addWidget(m_txtLimitTime);
        row->addWidget(label(u"秒後"_s));
        row->addStretch(1);

        auto* folder = frame(u"通話ログ書込みフォルダ"_s, page);
        auto* folderRow = new QHBoxLayout(folder);
        m_txtsrvFilePath = lineEdit(u"txtsrvFilePath"_s);
        QPushButton* command13 = button(u"参照"_s, u"Command13"_s);
        connect(command13, &QPushButton::clicked, this,
                [this] { pickFolderInto(m_txtsrvFilePath, u"ログファイルの"_s); });
        folderRow->addWidget(m_txtsrvFilePath, 1);
        folderRow->addWidget(command13);
        column->addWidget(limit);
        column->addWidget(folder);
    } else {
        auto* atrx = frame(u"表示画像／再生音設定"_s, page);
        auto* grid = new QGridLayout(atrx);
        m_chkAutoRun = checkBox(u"自動起動   ："_s, u"chkAutoRun"_s);
        // As on page 1, the box is drawn after its caption.
        m_chkAutoRun->setLayoutDirection(Qt::RightToLeft);
        grid->addWidget(m_chkAutoRun, 0, 0, 1, 2, Qt::AlignLeft);
        static const char16_t* const kLabels[] = {u"ﾀｯﾁ待画像 ：", u"ﾀｯﾁ後画像 ：",
                                                  u"再生Wave  ："};
        static const char16_t* const kNames[] = {u"txtATRX_Wait", u"txtATRX_Wait2", u"txtATRX_Wav"};
        static const char16_t* const kFilters[] = {
            u"Jpegﾌｧｲﾙ(*.jpg)|*.jpg", u"Jpegﾌｧｲﾙ(*.jpg)|*.jpg", u"waveﾌｧｲﾙ(*.wav)|*.wav"};
        // Fields are named txtATRX_Wait, txtATRX_Wait2 and txtATRX_Wav, buttons cmdATRX_0 to
        // cmdATRX_2; each browse lambda reads m_txtATRX[i] when clicked.
        for (int i = 0; i < 3; ++i) {
            m_txtATRX[i] = lineEdit(QString::fromUtf16(kNames[i]));
            QPushButton* browse = button(u"参照"_s, u"cmdATRX_%1"_s.arg(i));
            const QString filter = QString::fromUtf16(kFilters[i]);
            connect(browse, &QPushButton::clicked, this,
                    [this, i, filter] { pickFileInto(m_txtATRX[i], filter); });
            grid->addWidget(label(QString::fromUtf16(kLabels[i])), i + 1, 0);
            grid->addWidget(m_txtATRX[i], i + 1, 1);
            grid->addWidget(browse, i + 1, 2);
        }
        column->addWidget(atrx);
    }
    // The stretch keeps the frames at the top of the page.
    column->addStretch(1);
    return page;
}
