// SPDX-License-Identifier: MIT
#include "input/input_method.h"

#include "input/key_table.h"
#include "platform/ime/kana_kanji_converter.h"

namespace ime {

InputMethod::InputMethod(platform::ime::KanaKanjiConverter* converter) : m_converter(converter) {}

// Composing shows the composer's own preedit and Katakana shows the reading in katakana. Converted
// shows the chosen candidate, falling back to the reading when the index is out of range.
QString InputMethod::preedit() const {
    switch (m_mode) {
    case Mode::Composing:
        return m_composer.preedit();
    case Mode::Katakana:
        return romaji::ToKatakana(m_reading);
    case Mode::Converted:
        return m_candidates.value(m_candidate, m_reading);
    }
    return {};
}

void InputMethod::reset() {
    m_mode = Mode::Composing;
    m_composer.clear();
    m_reading.clear();
    m_candidates.clear();
    m_candidate = 0;
}

Outcome InputMethod::commitAll() {
    Outcome out;
    const bool had = hasPending();
    // Composing takes the composer's text out; the other modes commit what they show. consumed
    // stays false for the caller to set.
    out.commit = m_mode == Mode::Composing ? m_composer.take() : preedit();
    reset();
    // This is true only when something was pending, so committing an empty method asks for no
    // composition to be sent.
    out.preeditChanged = had;
    return out;
}

Outcome InputMethod::showPreedit() {
    Outcome out;
    out.consumed = true;
    out.preedit = preedit();
    out.preeditChanged = true;
    return out;
}

Outcome InputMethod::setOpen(bool open) {
    Outcome out;
    // Only closing an open method commits; any other call just records the state and reports the
    // request as consumed.
    if (!open && m_open)
        out = commitAll();
    m_open = open;
    out.consumed = true;
    return out;
}

// The first Convert moves the reading out of the composer (a katakana preedit keeps its reading)
// and asks the converter. Without a converter or candidates, the reading is the only candidate.
// Later Converts cycle, so with three candidates the index goes 0, 1, 2, 0.
void InputMethod::convertNext() {
    if (m_mode != Mode::Converted) {
        if (m_mode == Mode::Composing)
            m_reading = m_composer.take();
        m_candidates = m_converter ? m_converter->candidates(m_reading) : QStringList();
        if (m_candidates.isEmpty())
            m_candidates.append(m_reading);
        m_candidate = 0;
        m_mode = Mode::Converted;
        return;
    }
    m_candidate = (m_candidate + 1) % int(m_candidates.size());
}

Outcome InputMethod::key(int virtualKey, bool shift, const QString& text) {
    if (!m_open)
        return {};
    const bool pending = hasPending();

    switch (virtualKey) {
    case vk::Shift:
    case vk::Control:
    case vk::Menu:
        return {};
    case vk::Return:
        // With nothing pending, Return, Escape, F7, Back and Space reach the field as plain keys.
        if (!pending)
            return {};
        {
            Outcome out = commitAll();
            out.consumed = true;
            return out;
        }
    case vk::Escape:
        if (!pending)
            return {};
        reset();
        return showPreedit();
    case vk::F7:
        if (!pending)
            return {};
        if (m_mode == Mode::Composing)
            m_reading = m_composer.take();
        m_mode = Mode::Katakana;
        return showPreedit();
    case vk::Convert:
    case vk::Space:
        if (!pending)
            return virtualKey == vk::Convert ? Outcome{true, {}, {}, false} : Outcome{};
        convertNext();
        return showPreedit();
    case vk::Back:
        if (!pending)
            return {};
        if (m_mode != Mode::Composing) {
            // Back to the kana of the reading, its last one removed, as before conversion.
            const QString reading = m_reading;
            reset();
            for (const QChar c : reading)
                m_composer.feed(c);
            m_composer.backspace();
        } else {
            m_composer.backspace();
        }
        return showPreedit();
    default:
        break;
    }

    // Only a single printable ASCII character other than space, 0x21 to 0x7E, composes.
    const bool composes =
        text.size() == 1 && text.at(0).unicode() > 0x20 && text.at(0).unicode() < 0x7F;
    if (!composes) {
        // Anything else (arrows, Tab, Home, ...) first fixes the pending text, then acts.
        Outcome out = commitAll();
        out.consumed = false;
        return out;
    }
    Outcome out;
    // A letter typed after a katakana or converted preedit commits that text first. The outcome
    // then carries both the commit and the new one-letter composition.
    if (m_mode != Mode::Composing)
        out = commitAll();
    Q_UNUSED(shift);
    m_composer.feed(text.at(0));
    const Outcome shown = showPreedit();
    out.consumed = true;
    out.preedit = shown.preedit;
    out.preeditChanged = true;
    return out;
}

} // namespace ime
