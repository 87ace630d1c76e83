// SPDX-License-Identifier: MIT
#include "conference/window/menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace conference;

namespace {

// A key stroke script: "alt" is Alt pressed and released alone, "alt+x" a letter with
// Alt held, "ctrl+n" Ctrl+N, "esc" Escape, "ret" Return, other words single letters.
MenuCommand play(MenuKeys& keys, const std::vector<std::string>& strokes) {
    MenuCommand last = MenuCommand::None;
    for (const std::string& s : strokes) {
        auto key = [](char c) { return Qt::Key_A + (std::toupper(c) - 'A'); };
        MenuKeys::Result r;
        if (s == "alt") {
            keys.press(Qt::Key_Alt, Qt::AltModifier);
            r = keys.release(Qt::Key_Alt);
        } else if (s.starts_with("alt+")) {
            keys.press(Qt::Key_Alt, Qt::AltModifier);
            r = keys.press(key(s[4]), Qt::AltModifier);
            keys.release(key(s[4]));
            keys.release(Qt::Key_Alt);
        } else if (s == "ctrl+n") {
            keys.press(Qt::Key_Control, Qt::ControlModifier);
            r = keys.press(Qt::Key_N, Qt::ControlModifier);
            keys.release(Qt::Key_N);
            keys.release(Qt::Key_Control);
        } else if (s == "esc") {
            r = keys.press(Qt::Key_Escape, Qt::NoModifier);
        } else if (s == "ret") {
            r = keys.press(Qt::Key_Return, Qt::NoModifier);
        } else {
            r = keys.press(key(s[0]), Qt::NoModifier);
            keys.release(key(s[0]));
        }
        if (r.command != MenuCommand::None)
            last = r.command;
    }
    return last;
}

struct Case {
    std::vector<std::string> strokes;
    MenuCommand expected;
};

class MenuKeyScripts : public ::testing::TestWithParam<Case> {};

TEST_P(MenuKeyScripts, EndInTheirCommand) {
    MenuKeys keys;
    EXPECT_EQ(play(keys, GetParam().strokes), GetParam().expected);
    EXPECT_FALSE(keys.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuKeyScripts,
                         ::testing::Values(
                             // As the kiosk sends them: Alt alone, then letters.
                             Case{{"alt", "c", "u"}, MenuCommand::AutoAcceptOn},
                             Case{{"alt", "t", "v", "s"}, MenuCommand::SendVideo},
                             Case{{"alt", "v", "m"}, MenuCommand::ShowOwnVideo},
                             Case{{"alt", "c", "h"}, MenuCommand::HangUp},
                             Case{{"ctrl+n"}, MenuCommand::NewCall},
                             // Alt held with the first letter.
                             Case{{"alt+c", "h"}, MenuCommand::HangUp},
                             Case{{"alt+t", "v", "s"}, MenuCommand::SendVideo},
                             // Letters without an open menu are not commands.
                             Case{{"c", "h"}, MenuCommand::None},
                             // A wrong letter, Escape or another key closes the menu.
                             Case{{"alt", "c", "z", "h"}, MenuCommand::None},
                             Case{{"alt", "c", "esc", "h"}, MenuCommand::None},
                             Case{{"alt", "t", "ret", "v", "s"}, MenuCommand::None},
                             // Alt twice closes the bar again; a third time reopens it.
                             Case{{"alt", "alt", "c", "u"}, MenuCommand::None},
                             Case{{"alt", "alt", "alt", "c", "u"}, MenuCommand::AutoAcceptOn},
                             // Alt+letter starts afresh from an open path.
                             Case{{"alt", "t", "alt+c", "h"}, MenuCommand::HangUp},
                             Case{{"alt", "c", "ctrl+n"}, MenuCommand::NewCall},
                             Case{{"alt", "c", "x"}, MenuCommand::Quit}));

TEST(MenuKeys, SaysWhichKeysItTook) {
    MenuKeys keys;
    EXPECT_FALSE(keys.press(Qt::Key_5, Qt::NoModifier).consumed);
    EXPECT_TRUE(keys.press(Qt::Key_Alt, Qt::AltModifier).consumed);
    EXPECT_TRUE(keys.release(Qt::Key_Alt).consumed);
    EXPECT_TRUE(keys.isOpen());
    EXPECT_TRUE(keys.press(Qt::Key_T, Qt::NoModifier).consumed);
    EXPECT_EQ(keys.path(), QStringLiteral("T"));
    EXPECT_TRUE(keys.press(Qt::Key_Escape, Qt::NoModifier).consumed);
    EXPECT_FALSE(keys.isOpen());
    EXPECT_FALSE(keys.press(Qt::Key_Escape, Qt::NoModifier).consumed);
}

} // namespace
