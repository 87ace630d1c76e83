// SPDX-License-Identifier: MIT
#include "input/key_table.h"

namespace key_table {
namespace {

// Builds a key with no modifiers; Translate adds Shift to these at the end.
QtKey plain(int key, QString text = {}) {
    return {key, Qt::NoModifier, std::move(text)};
}

// The printing keys of the Japanese layout: unshifted and shifted character. Qt names the key
// after the character it types, as Qt's own X11 keyboard handling does.
struct Printing {
    int vk;
    char16_t normal;
    char16_t shifted; // 0: Shift types nothing
};

// Rows by virtual key. The Qt key code comes from the character actually typed, so Shift+2 reports
// the key of '"' and not of '2'.
constexpr Printing printingKeys[] = {
    {'1', u'1', u'!'},           {'2', u'2', u'"'},
    {'3', u'3', u'#'},           {'4', u'4', u'$'},
    {'5', u'5', u'%'},           {'6', u'6', u'&'},
    {'7', u'7', u'\''},          {'8', u'8', u'('},
    {'9', u'9', u')'},           {'0', u'0', 0},
    {vk::Oem1, u':', u'*'},      {vk::OemPlus, u';', u'+'},
    {vk::OemComma, u',', u'<'},  {vk::OemMinus, u'-', u'='},
    {vk::OemPeriod, u'.', u'>'}, {vk::Oem2, u'/', u'?'},
    {vk::Oem3, u'@', u'`'},      {vk::Oem4, u'[', u'{'},
    {vk::Oem5, u'\\', u'|'},     {vk::Oem6, u']', u'}'},
    {vk::Oem7, u'^', u'~'},      {vk::Oem102, u'\\', u'_'},
};

// Qt's key code for a Latin-1 character is its upper-case code point.
int keyForCharacter(char16_t c) {
    return QChar(c).toUpper().unicode();
}

} // namespace

// Checked in order: letters, printing keys, numeric pad, pad operators, then the fixed keys.
std::optional<QtKey> Translate(int virtualKey, bool shift) {
    const Qt::KeyboardModifiers shiftMod = shift ? Qt::ShiftModifier : Qt::NoModifier;

    // Letters report their upper-case code as the Qt key either way and only the text follows
    // Shift, so A gives "a" and Shift+A gives "A".
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        const QChar c = QChar(char16_t(shift ? virtualKey : virtualKey - 'A' + 'a'));
        return QtKey{virtualKey, shiftMod, QString(c)};
    }
    for (const Printing& p : printingKeys) {
        if (p.vk != virtualKey)
            continue;
        if (!shift)
            return QtKey{keyForCharacter(p.normal), Qt::NoModifier, QString(QChar(p.normal))};
        // Shift+0 types nothing on this layout: it reports the key of '0' with Shift and no text.
        if (p.shifted == 0)
            return QtKey{keyForCharacter(p.normal), Qt::ShiftModifier, QString()};
        // For example, Shift with Oem1 reports the key and text of '*'.
        return QtKey{keyForCharacter(p.shifted), Qt::ShiftModifier, QString(QChar(p.shifted))};
    }
    // The numeric pad types the same with or without Shift.
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier | shiftMod;
    // Numpad0 to Numpad0 + 9 give the digit as both key code and text, with the keypad modifier;
    // Numpad0 + 7 gives '7'.
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9) {
        const char16_t digit = char16_t(u'0' + virtualKey - vk::Numpad0);
        return QtKey{digit, pad, QString(QChar(digit))};
    }
    // The keypad operators report the same Qt keys as the main keys and are told apart only by the
    // keypad modifier.
    switch (virtualKey) {
    case vk::Multiply:
        return QtKey{Qt::Key_Asterisk, pad, QStringLiteral("*")};
    case vk::Add:
        return QtKey{Qt::Key_Plus, pad, QStringLiteral("+")};
    case vk::Subtract:
        return QtKey{Qt::Key_Minus, pad, QStringLiteral("-")};
    case vk::Decimal:
        return QtKey{Qt::Key_Period, pad, QStringLiteral(".")};
    case vk::Divide:
        return QtKey{Qt::Key_Slash, pad, QStringLiteral("/")};
    }

    // The remaining keys have fixed Qt keys, with text only where the key carries a character.
    // Shift+Tab becomes Backtab with no text.
    QtKey key;
    switch (virtualKey) {
    case vk::Back:
        key = plain(Qt::Key_Backspace, QStringLiteral("\b"));
        break;
    case vk::Tab:
        key = shift ? plain(Qt::Key_Backtab) : plain(Qt::Key_Tab, QStringLiteral("\t"));
        break;
    case vk::Return:
        key = plain(Qt::Key_Return, QStringLiteral("\r"));
        break;
    case vk::Escape:
        key = plain(Qt::Key_Escape, QStringLiteral("\x1b"));
        break;
    case vk::Space:
        key = plain(Qt::Key_Space, QStringLiteral(" "));
        break;
    case vk::Convert:
        key = plain(Qt::Key_Henkan);
        break;
    case vk::End:
        key = plain(Qt::Key_End);
        break;
    case vk::Home:
        key = plain(Qt::Key_Home);
        break;
    case vk::Left:
        key = plain(Qt::Key_Left);
        break;
    case vk::Up:
        key = plain(Qt::Key_Up);
        break;
    case vk::Right:
        key = plain(Qt::Key_Right);
        break;
    case vk::Down:
        key = plain(Qt::Key_Down);
        break;
    case vk::Delete:
        key = plain(Qt::Key_Delete, QStringLiteral("\x7f"));
        break;
    case vk::F1:
        key = plain(Qt::Key_F1);
        break;
    case vk::F7:
        key = plain(Qt::Key_F7);
        break;
    case vk::Shift:
        key = plain(Qt::Key_Shift);
        break;
    case vk::Control:
        key = plain(Qt::Key_Control);
        break;
    case vk::Menu:
        key = plain(Qt::Key_Alt);
        break;
    default:
        // A code not listed gives no key, and each caller in these files then sends or types
        // nothing.
        return std::nullopt;
    }
    // Shift is added to every key of this switch, Shift itself included.
    key.modifiers |= shiftMod;
    return key;
}

} // namespace key_table
