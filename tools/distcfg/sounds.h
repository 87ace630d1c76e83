// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>

#include <initializer_list>

// Short synthesised sounds for the program folder (button click, page click, dead end and the
// telop chime): plain 16-bit mono PCM WAV files that every player reads.
namespace distcfg {

struct Tone {
    double hertz; // 0 for a pause
    int millis;
};

// A WAV file (RIFF header included) playing the tones one after another, each with a short
// fade in and out so that it does not click.
QByteArray synthesiseWav(std::initializer_list<Tone> tones, double volume = 0.4);

QByteArray buttonClickWav();
QByteArray pageClickWav();
QByteArray deadEndWav();
QByteArray telopChimeWav();

} // namespace distcfg
