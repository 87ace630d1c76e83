// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace platform {

// Starts playing a WAV file and returns at once; a sound still playing is cut off by the
// next one. A missing file, a bad file or a machine without an audio device make no sound
// and no error. Needs a running QCoreApplication (the effect lives on its thread).
void PlaySoundFile(const QString& path);

// The multimedia backend chosen for this process: the value of QT_MEDIA_BACKEND after the
// first PlaySoundFile (or an explicit call of this function) has fixed it.
QString SoundBackend();

} // namespace platform
