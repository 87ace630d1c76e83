// SPDX-License-Identifier: MIT
#include "platform/desktop/sound.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A short mono 16-bit PCM tone, enough for the decoder to accept the file.
QByteArray makeWav(int samples, qint16 amplitude) {
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = (i / 20) % 2 ? amplitude : qint16(-amplitude);
        pcm.append(char(v & 0xff));
        pcm.append(char((v >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray wav = "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(pcm.size());
    return wav + pcm;
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Lets the backend load and start the sound without asserting anything about time.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(Sound, ChoosesGstreamerUnlessTheOperatorChoseABackend) {
    const QByteArray saved = qgetenv("QT_MEDIA_BACKEND");
    qunsetenv("QT_MEDIA_BACKEND");
    EXPECT_EQ(platform::SoundBackend(), QStringLiteral("gstreamer"));
    qputenv("QT_MEDIA_BACKEND", "other");
    EXPECT_EQ(platform::SoundBackend(), QStringLiteral("other"));
    if (saved.isEmpty())
        qunsetenv("QT_MEDIA_BACKEND");
    else
        qputenv("QT_MEDIA_BACKEND", saved);
}

// The machine under test may have no audio device: every call must return and the process
// must survive, including a replaced file, a repeated file and files that cannot play.
TEST(Sound, PlaysAndReplacesSoundsWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    const QString other = dir.filePath(QStringLiteral("音.wav"));
    const QString broken = dir.filePath(QStringLiteral("broken.wav"));
    writeFile(tone, makeWav(4000, 8000));
    writeFile(other, makeWav(2000, 4000));
    writeFile(broken, QByteArray("RIFF not a sound"));

    platform::PlaySoundFile(tone);
    runEventsFor(200);
    platform::PlaySoundFile(tone);
    platform::PlaySoundFile(other);
    runEventsFor(100);
    writeFile(tone, makeWav(8000, 2000));
    platform::PlaySoundFile(tone);
    platform::PlaySoundFile(broken);
    platform::PlaySoundFile(dir.filePath(QStringLiteral("missing.wav")));
    platform::PlaySoundFile(dir.path());
    platform::PlaySoundFile(QString());
    runEventsFor(200);
    EXPECT_EQ(qEnvironmentVariable("QT_MEDIA_BACKEND"), QStringLiteral("gstreamer"));
}
