// SPDX-License-Identifier: MIT
// The GStreamer media engine: one capture pipeline for the program's life (camera or test
// pattern, scaled to 640x480 at 30 frames a second), whose pictures feed the own-video
// window and, through an app source, the pipeline of the call in progress. A call pipeline
// carries VP8 and Opus through rtpbin (RTCP, jitter buffer) over UDP sockets bound before
// the set-up, so that their ports can be offered.
// GLib's headers use "signals" as a name, which Qt defines as a keyword: they come first.
#include <gio/gio.h>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/net/gstnetaddressmeta.h>
#include <gst/video/video.h>

#include "frame_stamp.h"
#include "media_call.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace platform::media {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 30;
// The one raw format shared by the capture's feed branch and every call's app source, so buffers
// pass between the pipelines unconverted; WriteStamp relies on its 640-byte luma rows.
constexpr const char kRawCaps[] = "video/x-raw,format=I420,width=640,height=480,framerate=30/1";

// No sound from the peer for this long after the start means it is gone.
constexpr qint64 kSilentMs = 5000;

// A monotonic clock for the silence watch, so a change of the wall clock neither fakes nor hides
// silence.
qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A non-zero value makes capture and calls use the test pattern and silence instead of camera and
// microphone.
bool testSourcesForced() {
    return qEnvironmentVariableIntValue("LUMIKIO_CONFERENCE_TEST_SOURCES") != 0;
}

// A sound server or an ALSA device of the wanted direction ('c' capture, 'p' playback).
bool soundDevice(char direction) {
    // A sound server (PULSE_SERVER set, or a PulseAudio or PipeWire socket in the runtime folder)
    // counts for both directions.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
        (!runtime.isEmpty() && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native")) ||
                                QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")))))
        return true;
    // ALSA nodes are named like pcmC0D0c or pcmC0D0p, so "pcmC*" plus the direction letter selects
    // them; QDir::System is needed to list device nodes at all.
    const QStringList pcms =
        QDir(QStringLiteral("/dev/snd"))
            .entryList({QStringLiteral("pcmC*") + QChar::fromLatin1(direction)}, QDir::System);
    return !pcms.isEmpty();
}

QString firstCamera() {
    const QStringList devices =
        QDir(QStringLiteral("/dev"))
            .entryList({QStringLiteral("video*")}, QDir::System, QDir::Name);
    // Names sort as text, so video10 comes before video2; the first node this process may read is
    // chosen.
    for (const QString& d : devices) {
        const QString path = QStringLiteral("/dev/") + d;
        if (QFileInfo(path).isReadable())
            return path;
    }
    return {};
}

// The test picture: LUMIKIO_CONFERENCE_TEST_PATTERN names a videotestsrc pattern.
QByteArray testPattern() {
    const QByteArray p = qgetenv("LUMIKIO_CONFERENCE_TEST_PATTERN");
    // Only lowercase letters, digits and hyphens pass, because the name goes unquoted into a
    // pipeline description; anything else falls back to smpte.
    for (const char c : p)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return "smpte";
    return p.isEmpty() ? QByteArray("smpte") : p;
}

QString takeError(GError* error) {
    // Frees the GError it is given and returns its message; a null error gives "unknown".
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown");
    if (error)
        g_error_free(error);
    return text;
}

GstElement* byName(GstElement* pipeline, const char* name) {
    // Null when no element has that name; the caller must unref what it gets.
    return gst_bin_get_by_name(GST_BIN(pipeline), name); // a reference
}

// Copies a BGRx sample into a QImage of its own.
QImage toImage(GstSample* sample) {
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    // A sample without caps or buffer, or with caps that do not describe video, gives a null
    // image, which every caller skips.
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
        return {};
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return {};
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    // Rows are copied one by one because the frame's stride can exceed width*4.
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* data = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    // RGB32 holds 0xffRRGGBB words, whose bytes in little-endian memory are in BGRx order, so each
    // row copies straight across.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data + y * stride, size_t(width) * 4);
    gst_video_frame_unmap(&frame);
    return image;
}

// Hands the newest picture of a streaming thread to the GUI thread, dropping pictures the
// GUI has not taken yet instead of queueing them (latency before completeness).
class FrameMailbox {
public:
    // Each post replaces the waiting image with the newest one, but only the first post since the
    // GUI last took one queues a call, so at most one call is pending however fast pictures come.
    template <typename Deliver> void post(QObject* context, QImage image, Deliver deliver) {
        {
            QMutexLocker lock(&m_mutex);
            m_image = std::move(image);
            if (m_posted)
                return;
            m_posted = true;
        }
        // The queued call runs on the context's thread; taking the image and clearing m_posted
        // under one lock makes a racing post land either in this delivery or in a fresh call.
        QMetaObject::invokeMethod(
            context,
            [this, deliver] {
                QImage image;
                {
                    QMutexLocker lock(&m_mutex);
                    image = std::move(m_image);
                    m_image = QImage();
                    m_posted = false;
                }
                if (!image.isNull())
                    deliver(image);
            },
            Qt::QueuedConnection);
    }

private:
    QMutex m_mutex;
    QImage m_image;
    bool m_posted = false;
};

class GstLocalCapture;

class GstMediaCall final : public MediaCall {
public:
    // The peer's silence is checked twice a second; an empty stamp log path turns latency logging
    // off.
    explicit GstMediaCall(GstLocalCapture& capture) : m_capture(capture) {
        m_watch.setInterval(500);
        connect(&m_watch, &QTimer::timeout, this, &GstMediaCall::checkRemote);
        m_stampLog = qEnvironmentVariable("LUMIKIO_CONFERENCE_STAMP_LOG");
    }
    // Destroying a call releases its pipeline, its sockets and its place in the capture's targets.
    ~GstMediaCall() override { stop(); }

    bool prepare(const QHostAddress& local) override;
    MediaPorts localPorts() const override { return m_ports; }
    bool start(const QHostAddress& remote, const MediaPorts& remotePorts) override;
    void setVideoSending(bool on) override;
    void stop() override;
    QString error() const override { return m_error; }

    // Streaming threads.
    // True for a datagram from the peer; anyone else's is dropped before rtpbin, where a
    // stranger's stream would otherwise end up on an unlinked pad and stop the call.
    bool fromPeer(GstBuffer* buffer) const {
        // udpsrc attaches the sender's address to each buffer; a buffer without it is dropped.
        GstNetAddressMeta* meta = gst_buffer_get_net_address_meta(buffer);
        if (!meta || !G_IS_INET_SOCKET_ADDRESS(meta->addr))
            return false;
        GInetAddress* from = g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(meta->addr));
        // Only the address is compared, not the port; with m_peer null, before start or after
        // stop, every packet is dropped.
        return m_peer && g_inet_address_equal(from, m_peer);
    }
    // Atomic because a streaming thread writes it while the GUI thread's timer reads it.
    void packetArrived() { m_lastPacketMs.store(steadyMs()); }
    void remoteSample(GstSample* sample) {
        QImage image = toImage(sample);
        if (!image.isNull())
            m_mailbox.post(this, std::move(image), [this](const QImage& i) { deliverRemote(i); });
    }
    // Runs on a streaming thread; the report moves to the GUI thread and is made only while a
    // pipeline exists, so an error arriving after stop emits nothing.
    void busError(const QString& why) {
        QMetaObject::invokeMethod(
            this,
            [this, why] {
                if (m_pipeline) {
                    m_error = why;
                    emit failed(why);
                }
            },
            Qt::QueuedConnection);
    }

private:
    void deliverRemote(const QImage& image);
    void checkRemote();
    GSocket* bindSocket(GInetAddress* address, quint16* port);

    GstLocalCapture& m_capture;
    // Index order videoRtp, videoRtcp, audioRtp, audioRtcp, the same in prepare and in start's
    // element names.
    GSocket* m_sockets[4] = {};
    MediaPorts m_ports;
    GstElement* m_pipeline = nullptr;
    GstElement* m_appsrc = nullptr;
    QString m_error;
    QTimer m_watch;
    // 0 means no packet from the peer yet.
    std::atomic<qint64> m_lastPacketMs{0};
    GInetAddress* m_peer = nullptr; // set before the pipeline runs, cleared after it stopped
    qint64 m_startMs = 0;
    // Silence is reported once per call.
    bool m_silentReported = false;
    FrameMailbox m_mailbox;
    QString m_stampLog;
    // Kept across start, which adds the app source to the capture only when this is set.
    bool m_sendVideo = true;
};

class GstLocalCapture final : public LocalCapture {
public:
    // The capture pipeline lives as long as the engine that owns it.
    ~GstLocalCapture() override {
        if (m_pipeline) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            gst_object_unref(m_pipeline);
        }
    }

    bool start() override;
    QString error() const override { return m_error; }
    QString description() const override { return m_description; }

    // Each call's app source stays referenced while listed; the mutex guards the list against
    // feedSample on the streaming thread.
    void addTarget(GstElement* appsrc) {
        QMutexLocker lock(&m_targetsMutex);
        m_targets.append(GST_ELEMENT(gst_object_ref(appsrc)));
    }
    void removeTarget(GstElement* appsrc) {
        QMutexLocker lock(&m_targetsMutex);
        // Unrefs only a source that was listed, so removing twice or removing one never added does
        // nothing.
        if (m_targets.removeOne(appsrc))
            gst_object_unref(appsrc);
    }

    // Streaming threads.
    void feedSample(GstSample* sample);
    void previewSample(GstSample* sample) {
        QImage image = toImage(sample);
        if (!image.isNull())
            m_mailbox.post(this, std::move(image),
                           [this](const QImage& i) { emit previewFrame(i); });
    }

private:
    GstElement* m_pipeline = nullptr;
    QString m_error;
    QString m_description;
    QMutex m_targetsMutex;
    QList<GstElement*> m_targets;
    // Read once when the capture is constructed.
    bool m_stamp = qEnvironmentVariableIntValue("LUMIKIO_CONFERENCE_STAMP") != 0;
    FrameMailbox m_mailbox;
};

// Appsink callbacks run on streaming threads; the handler copies or refs what it keeps, so the
// sample is released here, and GST_FLOW_OK keeps the pipeline running even when no sample was
// pulled.
GstFlowReturn onPreviewSample(GstAppSink* sink, gpointer self) {
    if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
        static_cast<GstLocalCapture*>(self)->previewSample(sample);
        gst_sample_unref(sample);
    }
    return GST_FLOW_OK;
}

GstFlowReturn onFeedSample(GstAppSink* sink, gpointer self) {
    if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
        static_cast<GstLocalCapture*>(self)->feedSample(sample);
        gst_sample_unref(sample);
    }
    return GST_FLOW_OK;
}

GstFlowReturn onRemoteSample(GstAppSink* sink, gpointer self) {
    if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
        static_cast<GstMediaCall*>(self)->remoteSample(sample);
        gst_sample_unref(sample);
    }
    return GST_FLOW_OK;
}

GstPadProbeReturn onMediaPacket(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* call = static_cast<GstMediaCall*>(self);
    // Only RTP from the peer, video or sound, counts as a sign of life for the silence watch.
    if (!call->fromPeer(GST_PAD_PROBE_INFO_BUFFER(info)))
        return GST_PAD_PROBE_DROP;
    call->packetArrived();
    return GST_PAD_PROBE_OK;
}

// RTCP from the peer passes without counting as a sign of life; anyone else's is dropped.
GstPadProbeReturn onControlPacket(GstPad*, GstPadProbeInfo* info, gpointer self) {
    return static_cast<GstMediaCall*>(self)->fromPeer(GST_PAD_PROBE_INFO_BUFFER(info))
               ? GST_PAD_PROBE_OK
               : GST_PAD_PROBE_DROP;
}

// recv_rtp_src_<session>_<ssrc>_<pt>: session 0 is the picture, 1 the sound.
void onRtpPad(GstElement*, GstPad* pad, gpointer pipeline) {
    gchar* name = gst_pad_get_name(pad);
    const QByteArray padName(name);
    g_free(name);
    // For example "recv_rtp_src_0_1234_96" feeds vdepay; pads of other kinds are ignored.
    const char* depay = padName.startsWith("recv_rtp_src_0_")   ? "vdepay"
                        : padName.startsWith("recv_rtp_src_1_") ? "adepay"
                                                                : nullptr;
    if (!depay)
        return;
    GstElement* element = byName(static_cast<GstElement*>(pipeline), depay);
    if (!element)
        return;
    GstPad* sink = gst_element_get_static_pad(element, "sink");
    // Only the first stream of a session is linked; a depayloader that already has a source keeps
    // it.
    if (!gst_pad_is_linked(sink))
        gst_pad_link(pad, sink);
    gst_object_unref(sink);
    gst_object_unref(element);
}

void setSampleCallback(GstElement* pipeline, const char* name,
                       GstFlowReturn (*callback)(GstAppSink*, gpointer), gpointer self) {
    GstElement* sink = byName(pipeline, name);
    if (!sink)
        return;
    // No destroy notify is given, so self must outlive the pipeline that calls it.
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = callback;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, self, nullptr);
    gst_object_unref(sink);
}

bool GstLocalCapture::start() {
    // Started once; later calls succeed without rebuilding the pipeline.
    if (m_pipeline)
        return true;
    QByteArray source;
    const QString camera = testSourcesForced() ? QString() : firstCamera();
    if (camera.isEmpty()) {
        // The test source already produces the raw format; a camera is converted, scaled and
        // rate-adjusted to it.
        source = "videotestsrc is-live=true pattern=" + testPattern() + " ! " + kRawCaps;
        m_description = QStringLiteral("test pattern ") + QString::fromLatin1(testPattern());
    } else {
        source = "v4l2src device=" + QFile::encodeName(camera) +
                 " ! videoconvert ! videoscale ! videorate ! " + kRawCaps;
        m_description = QStringLiteral("camera ") + camera;
    }
    // A tee splits the picture: 320x240 BGRx for the own-video window and full-size I420 for
    // calls; two-picture leaky queues and one-buffer dropping appsinks make a slow consumer lose
    // pictures instead of stalling capture.
    const QByteArray description =
        source + " ! tee name=t"
                 " t. ! queue leaky=downstream max-size-buffers=2 ! videoscale ! "
                 "video/x-raw,width=320,height=240 ! videoconvert ! video/x-raw,format=BGRx ! "
                 "appsink name=preview max-buffers=1 drop=true sync=false"
                 " t. ! queue leaky=downstream max-size-buffers=2 ! "
                 "appsink name=feed max-buffers=1 drop=true sync=false";
    GError* error = nullptr;
    m_pipeline = gst_parse_launch(description.constData(), &error);
    if (!m_pipeline) {
        m_error = takeError(error);
        return false;
    }
    // gst_parse_launch can return a pipeline and an error together; the pipeline is kept.
    if (error)
        g_error_free(error); // a recoverable warning
    // Callbacks are set before PLAYING so that no picture is missed.
    setSampleCallback(m_pipeline, "preview", &onPreviewSample, this);
    setSampleCallback(m_pipeline, "feed", &onFeedSample, this);
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        m_error = QStringLiteral("the capture pipeline does not start (%1)").arg(m_description);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
        return false;
    }
    return true;
}

void GstLocalCapture::feedSample(GstSample* sample) {
    // The lock is held through the pushes, so a call cannot remove and unref its app source while
    // the loop is using it.
    QMutexLocker lock(&m_targetsMutex);
    if (m_targets.isEmpty())
        return;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!buffer)
        return;
    // The stamp goes into a deep copy because the sample's buffer is shared with the preview
    // branch; a 640-wide I420 buffer starts with 640-byte luma rows.
    if (m_stamp) {
        buffer = gst_buffer_copy_deep(buffer);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            WriteStamp(map.data, kWidth, kWidth, kHeight, StampClockMs());
            gst_buffer_unmap(buffer, &map);
        }
    } else {
        // This extra reference is the one released after the loop.
        gst_buffer_ref(buffer);
    }
    // The app source stamps each picture with its own pipeline's clock on arrival.
    GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    // Each push takes one reference, so every target gets its own and ours is dropped afterwards.
    for (GstElement* target : std::as_const(m_targets))
        gst_app_src_push_buffer(GST_APP_SRC(target), gst_buffer_ref(buffer));
    gst_buffer_unref(buffer);
}

GSocket* GstMediaCall::bindSocket(GInetAddress* address, quint16* port) {
    GError* error = nullptr;
    // IPv4 only, matching the address prepare converts.
    GSocket* socket =
        g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM, G_SOCKET_PROTOCOL_UDP, &error);
    if (!socket) {
        m_error = takeError(error);
        return nullptr;
    }
    // Port 0 lets the system choose a free port; the chosen one is read back from the bound
    // socket.
    GSocketAddress* wanted = g_inet_socket_address_new(address, 0);
    const bool bound = g_socket_bind(socket, wanted, FALSE, &error);
    g_object_unref(wanted);
    GSocketAddress* actual = bound ? g_socket_get_local_address(socket, &error) : nullptr;
    // A failed bind or a failed query of the local address both end up here, with the socket freed
    // and the error text kept.
    if (!actual) {
        m_error = takeError(error);
        g_object_unref(socket);
        return nullptr;
    }
    *port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(actual));
    g_object_unref(actual);
    return socket;
}

bool GstMediaCall::prepare(const QHostAddress& local) {
    // Any earlier sockets and pipeline are released first, so prepare can be repeated.
    stop();
    bool ok = false;
    // An IPv4-mapped IPv6 address converts; a real IPv6 address fails here.
    const QHostAddress v4(local.toIPv4Address(&ok));
    if (!ok) {
        m_error = QStringLiteral("not an IPv4 address: ") + local.toString();
        return false;
    }
    GInetAddress* address = g_inet_address_new_from_string(v4.toString().toLatin1().constData());
    quint16* ports[4] = {&m_ports.videoRtp, &m_ports.videoRtcp, &m_ports.audioRtp,
                         &m_ports.audioRtcp};
    bool all = address != nullptr;
    // Binding stops at the first failure; stop then closes the sockets already bound and clears
    // m_ports.
    for (int i = 0; i < 4 && all; ++i) {
        m_sockets[i] = bindSocket(address, ports[i]);
        all = m_sockets[i] != nullptr;
    }
    if (address)
        g_object_unref(address);
    if (!all)
        stop();
    return all;
}

bool GstMediaCall::start(const QHostAddress& remote, const MediaPorts& peer) {
    // Needs a successful prepare and no running pipeline, so a second start fails.
    if (!m_sockets[0] || m_pipeline)
        return false;
    bool ok = false;
    const QByteArray host = QHostAddress(remote.toIPv4Address(&ok)).toString().toLatin1();
    if (!ok) {
        m_error = QStringLiteral("not an IPv4 address: ") + remote.toString();
        return false;
    }
    // sync=false sends without waiting for the clock; async=false keeps the sinks from holding up
    // the change to PLAYING.
    auto out = [&](const char* name, quint16 port) {
        return QByteArray(" ! udpsink name=") + name + " host=" + host +
               " port=" + QByteArray::number(port) + " sync=false async=false";
    };
    // Silence is sent when there is no microphone, so sound packets still reach the peer.
    QByteArray audioSource = "audiotestsrc is-live=true wave=silence";
    if (!testSourcesForced() && soundDevice('c'))
        audioSource = "autoaudiosrc";
    // Without a playback device the decoded sound is thrown away.
    const QByteArray audioSink =
        soundDevice('p') ? "autoaudiosink" : "fakesink sync=false async=false";

    // rtpbin's jitter buffer holds 50 ms and drops what comes later; vp8enc encodes in real time
    // with a keyframe at least every 60 pictures (2 s at 30 fps); payload types 96 and 97 must
    // match the udpsrc caps.
    const QByteArray description =
        "rtpbin name=rb latency=50 drop-on-latency=true"
        // Our picture out.
        " appsrc name=vsrc is-live=true do-timestamp=true format=time max-bytes=2000000 "
        "caps=\"" +
        QByteArray(kRawCaps) + "\"" +
        " ! queue leaky=downstream max-size-buffers=2 ! vp8enc deadline=1 cpu-used=16 "
        "end-usage=cbr target-bitrate=1500000 lag-in-frames=0 keyframe-max-dist=60 "
        "error-resilient=default threads=1 ! rtpvp8pay pt=96 ! rb.send_rtp_sink_0"
        " rb.send_rtp_src_0" +
        out("vrtpout", peer.videoRtp) + " rb.send_rtcp_src_0" + out("vrtcpout", peer.videoRtcp) +
        // The peer's picture in.
        " udpsrc name=vrtpin caps=\"application/x-rtp,media=video,clock-rate=90000,"
        "encoding-name=VP8,payload=96,rtcp-fb-nack-pli=(boolean)true\" ! rb.recv_rtp_sink_0"
        " udpsrc name=vrtcpin ! rb.recv_rtcp_sink_0"
        " rtpvp8depay name=vdepay request-keyframe=true wait-for-keyframe=true ! vp8dec ! "
        "videoconvert ! video/x-raw,format=BGRx ! "
        "appsink name=remote max-buffers=1 drop=true sync=false"
        // Our sound out.
        " " +
        audioSource +
        " ! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=1 ! "
        "opusenc bitrate=32000 frame-size=20 ! rtpopuspay pt=97 ! rb.send_rtp_sink_1"
        " rb.send_rtp_src_1" +
        out("artpout", peer.audioRtp) + " rb.send_rtcp_src_1" + out("artcpout", peer.audioRtcp) +
        // The peer's sound in.
        " udpsrc name=artpin caps=\"application/x-rtp,media=audio,clock-rate=48000,"
        "encoding-name=OPUS,payload=97\" ! rb.recv_rtp_sink_1"
        " udpsrc name=artcpin ! rb.recv_rtcp_sink_1"
        " rtpopusdepay name=adepay ! opusdec ! audioconvert ! audioresample ! " +
        audioSink;

    GError* error = nullptr;
    m_pipeline = gst_parse_launch(description.constData(), &error);
    if (!m_pipeline) {
        m_error = takeError(error);
        return false;
    }
    if (error)
        g_error_free(error);
    // The peer is set before PLAYING, so the probes can filter from the first packet.
    m_peer = g_inet_address_new_from_string(host.constData());

    // Each direction of a stream uses one socket: what we send leaves from the port the
    // peer sends to, so both ends see one address per stream.
    const char* sources[4] = {"vrtpin", "vrtcpin", "artpin", "artcpin"};
    const char* sinks[4] = {"vrtpout", "vrtcpout", "artpout", "artcpout"};
    for (int i = 0; i < 4; ++i) {
        GstElement* in = byName(m_pipeline, sources[i]);
        GstElement* out = byName(m_pipeline, sinks[i]);
        // close-socket is FALSE because the call owns the sockets and closes them in stop.
        g_object_set(in, "socket", m_sockets[i], "close-socket", FALSE, nullptr);
        g_object_set(out, "socket", m_sockets[i], "close-socket", FALSE, nullptr);
        GstPad* pad = gst_element_get_static_pad(in, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER,
                          i == 0 || i == 2 ? &onMediaPacket : &onControlPacket, this, nullptr);
        gst_object_unref(pad);
        gst_object_unref(in);
        gst_object_unref(out);
    }
    setSampleCallback(m_pipeline, "remote", &onRemoteSample, this);
    // The peer's streams appear as pads of rtpbin once their first packets arrive.
    GstElement* rtpbin = byName(m_pipeline, "rb");
    // The pipeline is the user data, so onRtpPad can find the depayloaders by name.
    g_signal_connect(rtpbin, "pad-added", G_CALLBACK(&onRtpPad), m_pipeline);
    gst_object_unref(rtpbin);

    GstBus* bus = gst_element_get_bus(m_pipeline);
    // The sync handler runs on the posting thread, forwards errors, and drops every message, so
    // nothing piles up on a bus that nothing else reads.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer self) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                static_cast<GstMediaCall*>(self)->busError(takeError(error));
            }
            return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        m_error = QStringLiteral("the call pipeline does not start");
        // stop also closes the sockets, so after this failure the call needs a new prepare.
        stop();
        return false;
    }
    // The reference from byName stays in m_appsrc until stop.
    m_appsrc = byName(m_pipeline, "vsrc");
    if (m_sendVideo)
        m_capture.addTarget(m_appsrc);
    m_startMs = steadyMs();
    m_lastPacketMs.store(0);
    m_silentReported = false;
    m_watch.start();
    return true;
}

void GstMediaCall::setVideoSending(bool on) {
    if (on == m_sendVideo)
        return;
    m_sendVideo = on;
    if (!m_appsrc)
        return;
    if (on)
        m_capture.addTarget(m_appsrc);
    else
        m_capture.removeTarget(m_appsrc);
}

void GstMediaCall::checkRemote() {
    if (!m_pipeline || m_silentReported)
        return;
    const qint64 last = m_lastPacketMs.load();
    const qint64 now = steadyMs();
    // Before the first packet the peer's start gets twice the time.
    if ((last && now - last > kSilentMs) || (!last && now - m_startMs > 2 * kSilentMs)) {
        m_silentReported = true;
        emit remoteSilent();
    }
}

void GstMediaCall::deliverRemote(const QImage& image) {
    // Drops pictures queued before a stop.
    if (!m_pipeline)
        return;
    if (!m_stampLog.isEmpty()) {
        if (const auto stamp = ReadStamp(image)) {
            // One line per stamped picture, its age in milliseconds; the file is opened anew each
            // time.
            QFile log(m_stampLog);
            if (log.open(QIODevice::Append))
                log.write(QByteArray::number(qulonglong(StampAge(*stamp, StampClockMs()))) + '\n');
        }
    }
    emit remoteFrame(image);
}

void GstMediaCall::stop() {
    m_watch.stop();
    // The app source leaves the capture's targets before the pipeline stops, so feedSample no
    // longer pushes into it.
    if (m_appsrc) {
        m_capture.removeTarget(m_appsrc);
        gst_object_unref(m_appsrc);
        m_appsrc = nullptr;
    }
    if (m_pipeline) {
        // The pipeline reaches NULL before the sync handler is removed and m_peer freed, because
        // streaming threads still use both until then.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    if (m_peer) {
        g_object_unref(m_peer);
        m_peer = nullptr;
    }
    // The sockets are closed here because the udp elements were told not to close them.
    for (GSocket*& socket : m_sockets) {
        if (socket) {
            g_socket_close(socket, nullptr);
            g_object_unref(socket);
            socket = nullptr;
        }
    }
    // Cleared so localPorts reports nothing after stop.
    m_ports = {};
}

class GstMediaEngine final : public MediaEngine {
public:
    LocalCapture& capture() override { return m_capture; }
    std::unique_ptr<MediaCall> createCall() override {
        // Every call shares the engine's one capture.
        return std::make_unique<GstMediaCall>(m_capture);
    }

private:
    GstLocalCapture m_capture;
};

} // namespace

std::unique_ptr<MediaEngine> CreateMediaEngine() {
    // gst_init runs only if GStreamer has not been initialised already.
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    return std::make_unique<GstMediaEngine>();
}

} // namespace platform::media
