// SPDX-License-Identifier: MIT
#include "menu_keys.h"

namespace conference {
namespace {

// One menu item: the mnemonic letters from the menu bar down to it, and the command it runs.
struct Entry {
    const char16_t* path;
    MenuCommand command;
};
// The paths are upper case because Qt::Key_A to Key_Z carry the codes of 'A' to 'Z', so a key code
// converts straight into a path letter.
constexpr Entry kMenu[] = {
    {u"CN", MenuCommand::NewCall},    {u"CU", MenuCommand::AutoAcceptOn},
    {u"CH", MenuCommand::HangUp},     {u"CX", MenuCommand::Quit},
    {u"TVS", MenuCommand::SendVideo}, {u"VM", MenuCommand::ShowOwnVideo},
};

} // namespace

void MenuKeys::close() {
    m_open = false;
    m_path.clear();
}

MenuKeys::Result MenuKeys::letter(QChar c) {
    m_path += c;
    bool prefix = false;
    for (const Entry& e : kMenu) {
        const QString path = QString::fromUtf16(e.path);
        // An exact match runs at once. After "T" and "V" the path is a prefix of "TVS" and the
        // menu stays open; "S" then gives SendVideo and closes it.
        if (path == m_path) {
            close();
            return {e.command, true};
        }
        prefix = prefix || path.startsWith(m_path);
    }
    if (prefix)
        m_open = true;
    else
        close(); // no such item: the menu closes, as a menu does
    // A letter is consumed even when it matches nothing; "TX", for example, just closes the menu.
    return {MenuCommand::None, true};
}

MenuKeys::Result MenuKeys::press(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Alt || key == Qt::Key_AltGr) {
        m_altDown = true;
        m_altUsed = false;
        return {MenuCommand::None, true};
    }
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta)
        return {MenuCommand::None, m_open};
    if (modifiers.testFlag(Qt::ControlModifier) && key == Qt::Key_N) {
        close();
        return {MenuCommand::NewCall, true};
    }
    const bool isLetter = key >= Qt::Key_A && key <= Qt::Key_Z;
    if (isLetter && (m_altDown || modifiers.testFlag(Qt::AltModifier))) {
        // Alt with a letter opens that menu afresh.
        m_altUsed = true;
        close();
        return letter(QChar(char16_t(key)));
    }
    // With no menu open, other keys are not the menu's and pass on untouched.
    if (!m_open)
        return {};
    if (isLetter && !modifiers.testFlag(Qt::ControlModifier))
        return letter(QChar(char16_t(key)));
    close();
    return {MenuCommand::None, key == Qt::Key_Escape};
}

MenuKeys::Result MenuKeys::release(int key) {
    if (key != Qt::Key_Alt && key != Qt::Key_AltGr)
        return {MenuCommand::None, m_open};
    // Alt counts as alone when no letter was pressed while it was held.
    const bool alone = m_altDown && !m_altUsed;
    m_altDown = false;
    if (alone) {
        // Alt alone toggles the menu bar.
        if (m_open) {
            close();
        } else {
            m_open = true;
            m_path.clear();
        }
    }
    return {MenuCommand::None, true};
}

} // namespace conference
