// SPDX-License-Identifier: MIT
#include "tools/distcfg/sounds.h"

#include <QtEndian>

#include <cmath>
#include <numbers>

namespace distcfg {

namespace {

// Sample rate in Hz, used both for the sample counts and for the rate fields in the header.
constexpr int kRate = 22050;

// RIFF/WAVE header fields and PCM samples are little-endian, whatever the host's byte order.
void putLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// Samples per tone use integer division, so 25 ms gives 22050*25/1000 = 551. The fade is
// min(count/4, 110), because 22050/200 is 110; 551 samples give a 110-sample fade. Below 4 samples
// the fade is 0, so neither ramp runs and there is no division by zero.
QByteArray synthesiseWav(std::initializer_list<Tone> tones, double volume) {
    QByteArray samples;
    for (const Tone& tone : tones) {
        const int count = kRate * tone.millis / 1000;
        const int fade = qMin(count / 4, kRate / 200); // 5 ms
        for (int i = 0; i < count; ++i) {
            double envelope = 1.0;
            if (i < fade)
                envelope = double(i) / fade;
            else if (i >= count - fade)
                envelope = double(count - 1 - i) / fade;
            // A hertz of 0 or less writes silence of the tone's length; this is how the pauses
            // between notes are made.
            const double value =
                tone.hertz > 0
                    ? volume * envelope * std::sin(2 * std::numbers::pi * tone.hertz * i / kRate)
                    : 0.0;
            // The scaled value is rounded, then cast through qint16 so that negative samples keep
            // their two's-complement bits in the unsigned write.
            putLe16(samples, quint16(qint16(std::lround(value * 32767))));
        }
    }
    QByteArray wav;
    wav.append("RIFF");
    // 36 counts "WAVE" (4), the fmt chunk header (8), its body (16) and the data chunk header (8),
    // so this is the file size minus the first 8 bytes.
    putLe32(wav, quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    putLe32(wav, 16);        // format chunk size
    putLe16(wav, 1);         // PCM
    putLe16(wav, 1);         // mono
    putLe32(wav, kRate);     // sample rate
    // One 16-bit mono sample is 2 bytes, so 22050 * 2 = 44100 bytes per second.
    putLe32(wav, kRate * 2); // byte rate
    putLe16(wav, 2);         // block align
    putLe16(wav, 16);        // bits per sample
    wav.append("data");
    putLe32(wav, quint32(samples.size()));
    wav.append(samples);
    return wav;
}

QByteArray buttonClickWav() {
    return synthesiseWav({{1800, 25}}, 0.35);
}
QByteArray pageClickWav() {
    return synthesiseWav({{1200, 20}, {0, 10}, {1600, 20}}, 0.3);
}
QByteArray deadEndWav() {
    return synthesiseWav({{440, 180}, {0, 40}, {330, 260}}, 0.4);
}
QByteArray telopChimeWav() {
    return synthesiseWav({{880, 160}, {0, 20}, {698.5, 160}, {0, 20}, {523.3, 320}}, 0.4);
}

} // namespace distcfg
