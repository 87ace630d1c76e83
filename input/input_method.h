// SPDX-License-Identifier: MIT
#pragma once
#include "input/romaji_composer.h"

#include <QString>
#include <QStringList>

namespace platform::ime {
class KanaKanjiConverter;
}

namespace ime {

// What SetImeOpen asks of the page's input method; any other value changes nothing.
enum ImeRequest : int { OpenIme = 0, CloseIme = 1 };

// What the page's field is to do after a key went through the input method.
struct Outcome {
    // False: the input method did not take the key; it goes to the field as a plain key
    // (after commit, when commit is not empty).
    bool consumed = false;
    // Text to insert for good, before the new pending text.
    QString commit;
    // The pending (underlined) text to show after the commit; empty removes it.
    QString preedit;
    // The pending text changed (preedit must be sent, even when empty).
    bool preeditChanged = false;
};

// The kiosk's Japanese input method for one page: romaji composition into hiragana while open,
// F7 katakana, Convert kanji candidates (each further Convert the next one), Enter commits,
// Escape cancels, Backspace edits the pending text. Closing commits what is pending.
class InputMethod {
public:
    // converter may be null (Convert then keeps the kana).
    explicit InputMethod(platform::ime::KanaKanjiConverter* converter = nullptr);

    void setConverter(platform::ime::KanaKanjiConverter* converter) { m_converter = converter; }
    bool isOpen() const { return m_open; }
    // Opening twice changes nothing; closing commits the pending text (in the outcome).
    Outcome setOpen(bool open);
    // One virtual key (input/key_table.h) with its Shift state, and the character it types
    // (empty for keys that type none).
    Outcome key(int virtualKey, bool shift, const QString& text);
    // Drops the pending text without committing it (the field went away).
    void reset();

    QString preedit() const;
    bool hasPending() const { return !preedit().isEmpty(); }

private:
    enum class Mode { Composing, Katakana, Converted };
    Outcome commitAll();
    Outcome showPreedit();
    void convertNext();

    platform::ime::KanaKanjiConverter* m_converter = nullptr;
    bool m_open = false;
    Mode m_mode = Mode::Composing;
    romaji::Composer m_composer;
    QString m_reading; // hiragana behind a katakana or kanji preedit
    QStringList m_candidates;
    int m_candidate = 0;
};

} // namespace ime
