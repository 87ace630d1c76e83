// SPDX-License-Identifier: MIT
#pragma once
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// Video and sound of one call between two conference programs: VP8 video and Opus sound
// over RTP/UDP with RTCP, each direction on the receiver's own ports. The receiving
// sockets are bound first (their ports go into the call set-up), sending starts once the
// peer's ports are known.
namespace platform::media {

struct MediaPorts {
    quint16 videoRtp = 0;
    quint16 videoRtcp = 0;
    quint16 audioRtp = 0;
    quint16 audioRtcp = 0;
    bool operator==(const MediaPorts&) const = default;
};

class MediaCall : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaCall() override = default;

    // Binds the four receiving sockets on `local` and starts listening; false (with
    // error()) when that fails. The bound ports are then localPorts().
    virtual bool prepare(const QHostAddress& local) = 0;
    virtual MediaPorts localPorts() const = 0;
    // Starts sending the local camera and microphone to the peer's ports; false (with
    // error()) when the pipeline cannot run.
    virtual bool start(const QHostAddress& remote, const MediaPorts& remotePorts) = 0;
    // Whether our picture goes out (sound always does); on unless switched off.
    virtual void setVideoSending(bool on) = 0;
    // Stops both directions and releases the sockets; safe to call more than once.
    virtual void stop() = 0;
    virtual QString error() const = 0;

signals:
    // A decoded picture from the peer (GUI thread).
    void remoteFrame(const QImage& frame);
    // Nothing has come from the peer for a while after start() (it vanished).
    void remoteSilent();
    // The pipeline stopped with an error.
    void failed(const QString& why);
};

// The local camera's picture, for the own-video window and for the calls' sending side.
class LocalCapture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocalCapture() override = default;
    // Starts capturing (once; later calls only report whether it runs).
    virtual bool start() = 0;
    virtual QString error() const = 0;
    // What is captured: "camera /dev/video0", "test pattern", ...
    virtual QString description() const = 0;

signals:
    void previewFrame(const QImage& frame);
};

// The media stack of this machine: one capture for the program's life, calls made from it.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    virtual LocalCapture& capture() = 0;
    virtual std::unique_ptr<MediaCall> createCall() = 0;
};

// The GStreamer engine. Camera and microphone when present, test sources otherwise (or
// always, with LUMIKIO_CONFERENCE_TEST_SOURCES=1); sound to the default output, or nowhere
// without an audio device. Initialises GStreamer on first use.
std::unique_ptr<MediaEngine> CreateMediaEngine();

} // namespace platform::media
