// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

// What each picture of the default skin says, in the order the windows take them: picture
// i + 1 of a set is control i. An empty label is a key that types nothing.
namespace skingen {

QStringList menuButtonLabels();    // 16: back .. quit, programs 1..5, call, hang up
QStringList urlSmallLabels();      // 6
QStringList urlLargeLabels();      // 9
QString urlGoLabel();              // the one go button
QStringList keyboardSmallLabels(); // 9
QStringList keyboardLargeLabels(); // 7
QStringList symbolLabels();        // 32, the URL window's symbol keys; the last is blank
// Kana key column c (1..18), rows 0..4; katakana for columns 1..17.
QStringList hiraganaColumn(int column);
QStringList katakanaColumn(int column);

} // namespace skingen
