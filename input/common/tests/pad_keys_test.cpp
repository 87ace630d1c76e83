// SPDX-License-Identifier: MIT
#include "input/common/key_sender.h"
#include "input/common/pad_keys.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// On this layout Shift with 0 types nothing. Back and Return carry control characters and so count
// as typing nothing, like F7.
TEST(PadKeys, JapaneseLayoutCharacters) {
    struct Case {
        int key;
        bool shift;
        const char* typed;
    };
    const Case cases[] = {
        {'A', false, "a"},         {'A', true, "A"},
        {'0', false, "0"},         {'0', true, ""},
        {'2', true, "\""},         {'7', true, "'"},
        {'8', true, "("},          {pad::Oem1, false, ":"},
        {pad::Oem1, true, "*"},    {pad::OemPlus, false, ";"},
        {pad::OemPlus, true, "+"}, {pad::OemMinus, true, "="},
        {pad::Oem3, true, "`"},    {pad::Oem7, true, "~"},
        {pad::Oem102, true, "_"},  {pad::Oem5, false, "\\"},
        {pad::Oem6, true, "}"},    {pad::Space, false, " "},
        {pad::Back, false, ""},    {pad::F7, false, ""},
        {pad::Return, false, ""},
    };
    // On failure the message shows the key in hex and whether it was shifted.
    for (const Case& c : cases)
        EXPECT_EQ(pad::TypedText(pad::Stroke{c.key, c.shift}), QString::fromLatin1(c.typed))
            << std::hex << c.key << (c.shift ? " shifted" : "");
}

TEST(PadKeys, StrokesTypeIntoAWidget) {
    QLineEdit edit;
    edit.setText(QStringLiteral("ab"));
    // Puts the caret after "ab" with nothing selected.
    edit.end(false);
    // Traced: Shift+] makes "ab}" and Left puts the caret before "}". Shift+X makes "abX}", and
    // two Backs remove X and b, leaving "a}". Shift+7 makes "a'}", Right moves past "}", and the
    // underscore ends it as "a'}_".
    pad::SendStrokes(&edit, {{pad::Oem6, true},
                             {pad::Left},
                             {'X', true},
                             {pad::Back},
                             {pad::Back},
                             {'7', true},
                             {pad::Right},
                             {pad::Oem102, true}});
    EXPECT_EQ(edit.text(), QStringLiteral("a'}_"));
    pad::SendStrokes(nullptr, {{'A'}}); // nothing to type into: nothing happens
}
} // namespace
