// SPDX-License-Identifier: MIT
#include "pad_keys.h"

#include "input/key_table.h"

namespace pad {

QString TypedText(const Stroke& stroke) {
    const std::optional<key_table::QtKey> key = key_table::Translate(stroke.key, stroke.shift);
    // Back, Tab and Return carry control characters; they type nothing visible.
    if (!key || key->text.isEmpty() || key->text.at(0).unicode() < 0x20)
        return {};
    return key->text;
}

QString TypedText(const Strokes& strokes) {
    QString text;
    for (const Stroke& s : strokes)
        text += TypedText(s);
    return text;
}

} // namespace pad
