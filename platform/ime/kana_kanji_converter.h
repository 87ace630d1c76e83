// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::ime {

// Turns a hiragana reading into written Japanese: the candidates for the whole reading, the
// most likely first, without duplicates. Nothing is learnt from what a visitor picks: a public
// terminal must not remember one visitor's words for the next.
class KanaKanjiConverter {
public:
    virtual ~KanaKanjiConverter() = default;
    // Empty when the reading cannot be converted, is longer than a sentence (100 characters),
    // or the backend is unavailable.
    virtual QStringList candidates(const QString& reading) = 0;
};

// Anthy. Never null: when the dictionary cannot be opened (no writable home folder, missing
// dictionary) it warns once and answers no candidates, so Convert leaves the kana as typed.
std::unique_ptr<KanaKanjiConverter> CreateAnthyConverter();

} // namespace platform::ime
