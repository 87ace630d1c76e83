// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The call set-up between two conference programs: one line of ASCII per message, ended
// by LF (a CR before it is allowed), at most kMaxSetupLine bytes:
//   CONF/1 OFFER video=VP8/90000/5004/5005 audio=OPUS/48000/5006/5007
//   CONF/1 ANSWER video=... audio=...      (the answerer's own receiving ports)
//   CONF/1 BUSY | DECLINE | BYE | REFUSE <word>
// A media item is codec/clock rate/RTP port/RTCP port, the ports being where its sender
// receives. Version 1 ignores unknown key=value items, so later versions may add some.
namespace conference {

inline constexpr int kSetupVersion = 1;
inline constexpr qsizetype kMaxSetupLine = 512;

enum class SetupKind {
    Offer,        // the caller's codecs and receiving ports
    Answer,       // the callee accepts: its receiving ports
    Busy,         // the callee is in a call or being called
    Decline,      // the callee's user refused
    Bye,          // hang-up, from either side
    Refuse,       // cannot talk: version, codec or message not understood (reason word follows)
    OtherVersion, // a well-formed line of another version: only `version` is meaningful
};

struct MediaItem {
    QString codec; // upper case, e.g. "VP8", "OPUS"
    int clockRate = 0;
    quint16 rtpPort = 0;
    quint16 rtcpPort = 0;
    bool operator==(const MediaItem&) const = default;
};

struct SetupMessage {
    SetupKind kind = SetupKind::Bye;
    int version = kSetupVersion;
    MediaItem video; // Offer and Answer only
    MediaItem audio;
    QString reason; // Refuse only: one word
    bool operator==(const SetupMessage&) const = default;

    // A message without media items.
    static SetupMessage Of(SetupKind kind, const QString& reason = {},
                           int version = kSetupVersion) {
        SetupMessage m;
        m.kind = kind;
        m.version = version;
        m.reason = reason;
        return m;
    }
};

enum class ParseStatus { Ok, Incomplete, Bad };

struct ParseResult {
    ParseStatus status = ParseStatus::Incomplete;
    SetupMessage message;   // when Ok
    qsizetype consumed = 0; // bytes of the buffer the line took, LF included (Ok, Bad)
    QString error;          // when Bad: what was wrong, for the log
};

// The first message of `buffer`. Incomplete while no LF has arrived and the bytes are
// still short of the limit; Bad for an oversized or malformed line.
ParseResult ParseSetupMessage(QByteArrayView buffer);

// The wire form, LF included.
QByteArray FormatSetupMessage(const SetupMessage& message);

// The codecs this program sends and receives.
MediaItem SupportedVideo();
MediaItem SupportedAudio();
// True when the item names a codec and clock rate this program can handle.
bool IsSupportedVideo(const MediaItem& item);
bool IsSupportedAudio(const MediaItem& item);

} // namespace conference
