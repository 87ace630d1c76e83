// SPDX-License-Identifier: MIT
#include "sound.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace platform {
namespace {

// The ffmpeg backend crashed on machines without an audio device; gstreamer fails quietly.
// The variable is read once, when Qt Multimedia first loads a backend plugin, so it is set
// before the first effect is made. (Qt 6.4's QSoundEffect talks to PulseAudio itself and
// loads no plugin, but the choice must already hold if a later Qt or another part of the
// program does.) An operator's explicit choice is kept.
void chooseBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

// One effect for the whole process, like the system's single asynchronous sound channel:
// a new sound replaces the one playing. Parented to the application so it dies with it.
QPointer<QSoundEffect> g_effect;
// The effect keeps a decoded copy of its source; a file rewritten under the same name (the
// operator changes the telop sound) must be loaded again.
QDateTime g_loadedStamp;
qint64 g_loadedSize = -1;

} // namespace

QString SoundBackend() {
    chooseBackend();
    return qEnvironmentVariable("QT_MEDIA_BACKEND");
}

void PlaySoundFile(const QString& path) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || path.isEmpty())
        return;
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [path] { PlaySoundFile(path); }, Qt::QueuedConnection);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;
    chooseBackend();
    if (!g_effect) {
        g_effect = new QSoundEffect(app);
        g_effect->setLoopCount(1);
    }
    // Never wait on the effect: without an audio device it reports playing for ever.
    g_effect->stop();
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (g_effect->source() == url && g_loadedStamp == info.lastModified() &&
        g_loadedSize == info.size()) {
        g_effect->play();
        return;
    }
    if (g_effect->source() == url)
        g_effect->setSource(QUrl()); // setting the same address again would load nothing
    g_loadedStamp = info.lastModified();
    g_loadedSize = info.size();
    g_effect->setSource(url);
    g_effect->play();
}

} // namespace platform
