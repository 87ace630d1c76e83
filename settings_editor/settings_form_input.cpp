// SPDX-License-Identifier: MIT
// The settings editor's key filters, corrections, colours and dependent fields.
#include "common/bgr_colour.h"
#include "settings_editor/editor_dialogs.h"
#include "settings_editor/input_rules.h"
#include "settings_editor/settings_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace editor_rules;

namespace {

// Full-size button preview in twips; at 15 twips per pixel that is 150 × 56 pixels.
constexpr double kButtonHeightTwips = 840;
constexpr double kButtonWidthTwips = 2250;
constexpr int kTwipsPerPixel = 15;
// Base colour of txtTimeOut while it is disabled.
const QColor kDisabledFieldColour(0xE0, 0xE0, 0xE0);


// All three palette groups are set so the colour shows whether or not the widget is enabled.
void setBase(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    w->setPalette(pal);
}

} // namespace

// Accepting the event keeps QDialog from rejecting; the platform's Cancel key sequence is caught
// as well.
void SettingsForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A key press is swallowed when filterKey says so; focus-out runs the leave rule and is then
// passed on, so focus moves normally.
bool SettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::KeyPress && filterKey(field, static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            applyLeaveRule(field);
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key is used up here and must not reach the field.
bool SettingsForm::filterKey(QLineEdit* field, QKeyEvent* key) {
    const bool colour = field == m_txtColor[0] || field == m_txtColor[1];
    const bool numeric = field == m_txtLimitSec || field == m_txtLimitTime;

    // Enter runs the field's action and is swallowed; numeric and button-folder fields swallow it
    // with no action, and other watched fields get it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (field == m_cfgFileName) {
            LoadSettingsIntoEditor(field->text());
        } else if (field == m_txtLogoFile) {
            showLogoPreview();
        } else if (field == m_txtLogoAC) {
            restartLoadingPreview();
        } else if (colour) {
            const int which = field == m_txtColor[0] ? 0 : 1;
            // The swatch follows only when the rewritten text parses as a colour.
            field->setText(colourOnEnter(field->text()));
            if (const auto value = colourValue(field->text()))
                setSwatch(which, *value);
        } else if (!numeric && !std::count(m_buttonFolders.begin(), m_buttonFolders.end(), field)) {
            return false;
        }
        return true;
    }
    if (!colour && !numeric)
        return false;

    // Only keys that type a character are filtered; cursor keys, Tab and shortcuts such as
    // Ctrl+C pass untouched.
    QChar ch;
    // Backspace's text is a control character that the check below would pass, so it is mapped to
    // kBackspace for the rules to judge.
    if (key->key() == Qt::Key_Backspace) {
        ch = kBackspace;
    } else {
        if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        ch = key->text().at(0);
        if (ch.category() == QChar::Other_Control)
            return false;
    }
    bool accepted = false;
    if (field == m_txtLimitSec)
        accepted = acceptLimitSecKey(ch, field->text());
    else if (field == m_txtLimitTime)
        accepted = acceptLimitTimeKey(ch);
    else
        accepted = acceptColourKey(ch, field->text());
    // The rules say whether a key is allowed, so a rejected key is the one consumed.
    return !accepted;
}

// setText on a correction emits textChanged again; m_correcting makes that nested call return at
// once.
void SettingsForm::applyChangeRule(QLineEdit* field) {
    if (m_correcting)
        return;
    m_correcting = true;
    std::optional<QString> corrected;
    if (field == m_txtLimitSec)
        corrected = limitSecOnChange(field->text());
    else if (field == m_txtLimitTime)
        corrected = limitTimeOnChange(field->text());
    else
        corrected = colourOnChange(field->text());
    if (corrected)
        field->setText(*corrected);
    m_correcting = false;

    // Nested calls return before this step, so the swatch is set once, from the final corrected
    // text.
    if (field == m_txtColor[0] || field == m_txtColor[1]) {
        const int which = field == m_txtColor[0] ? 0 : 1;
        setSwatch(which, swatchAfterChange(field->text(), m_swatch[which]));
    }
}

void SettingsForm::applyLeaveRule(QLineEdit* field) {
    QString text = field->text();
    if (field == m_txtLimitSec)
        text = limitSecOnLeave(text);
    else if (field == m_txtLimitTime)
        text = limitTimeOnLeave(text);
    else if (field == m_txtColor[0] || field == m_txtColor[1])
        text = colourOnLeave(text);
    // setText only on a difference, since it fires textChanged and so applyChangeRule.
    if (text != field->text())
        field->setText(text);
}

void SettingsForm::setSwatch(int which, std::int32_t value) {
    m_swatch[which] = value;
    QLabel* label = m_lblColor[which];
    QPalette pal = label->palette();
    // The swatch shows through the Window role, which needs the label's autoFillBackground.
    pal.setColor(QPalette::Window, bgr::ToQColor(value));
    label->setPalette(pal);
    label->setProperty("colorValue", value);
}

std::int32_t SettingsForm::swatch(int which) const {
    return m_swatch[which];
}

void SettingsForm::chooseColour(int which) {
    const QString title = which == 0 ? u"背景色指定"_s : u"境界色指定"_s;
    const auto chosen = m_dialogs->pickColour(this, swatch(which), title);
    if (!chosen)
        return;
    setSwatch(which, *chosen);
    // setText fires applyChangeRule, which sets the swatch again from the text.
    m_txtColor[which]->setText(colourText(*chosen));
}

void SettingsForm::optionButtonToggled(int index) {
    // Option boxes sit after the standard ones in m_check1; a partially checked box leaves the row
    // as it was.
    const Qt::CheckState state = m_check1[kFirstOptionButton + index]->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    m_shellTxt[index]->setEnabled(state == Qt::Checked);
    m_command2[index]->setEnabled(state == Qt::Checked);
}

void SettingsForm::logEnbChanged() {
    const int id = m_logEnb->checkedId();
    // -1 means no radio button is checked yet.
    if (id < 0)
        return;
    m_txtLogFilePath->setEnabled(id == 1);
    m_command11->setEnabled(id == 1);
}

void SettingsForm::timeoutChanged() {
    // Index 2 is the combo's third entry, the only one that enables the program path.
    const bool program = m_cboTimeout->currentIndex() == 2;
    m_txtTimeOut->setEnabled(program);
    m_cmdSelFile->setEnabled(program);
    setBase(m_txtTimeOut,
            program ? palette().color(QPalette::Active, QPalette::Base) : kDisabledFieldColour);
}

void SettingsForm::buttonSizeChanged() {
    // At 80 %, x = 0.1: 0.9 × 150 = 135 by 0.9 × 56 = 50.4, rounded to 50 pixels; the max keeps x
    // from going negative.
    const double x = std::max(0.0, (100 - m_slider1->value()) / 200.0);
    m_imgBtn->setFixedSize(int(std::lround((1 - x) * kButtonWidthTwips / kTwipsPerPixel)),
                           int(std::lround((1 - x) * kButtonHeightTwips / kTwipsPerPixel)));
}
