// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <Qt>

// The main window's keyboard menu, as automation drives it: Alt pressed and released alone
// opens the menu bar, then letters walk down the menus (C U, C H, T V S, V M); Alt held
// with the first letter works too. Ctrl+N opens the call dialog at any time. Any other key
// closes an open menu.
namespace conference {

enum class MenuCommand {
    None,
    NewCall,      // Ctrl+N, C N: the call dialog
    AutoAcceptOn, // C U: accept incoming calls without asking
    HangUp,       // C H
    Quit,         // C X
    SendVideo,    // T V S: send our picture
    ShowOwnVideo, // V M: the own-video window
};

class MenuKeys {
public:
    struct Result {
        MenuCommand command = MenuCommand::None;
        bool consumed = false; // the key belonged to the menu; the window should not see it
    };

    Result press(int key, Qt::KeyboardModifiers modifiers);
    Result release(int key);
    // The letters of the open menu path ("" with the bar open and no menu chosen).
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }
    void close();

private:
    Result letter(QChar c);

    bool m_altDown = false;
    bool m_altUsed = false;
    bool m_open = false;
    QString m_path;
};

} // namespace conference
