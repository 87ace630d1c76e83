// SPDX-License-Identifier: MIT
#include "setup_message.h"

#include <QList>

#include <optional>

namespace conference {
namespace {

constexpr QByteArrayView kPrefix = "CONF/";

struct Word {
    SetupKind kind;
    const char* text;
};
// The six kinds with a wire word; OtherVersion has none, so wordOf returns "" for it.
constexpr Word kWords[] = {
    {SetupKind::Offer, "OFFER"},     {SetupKind::Answer, "ANSWER"}, {SetupKind::Busy, "BUSY"},
    {SetupKind::Decline, "DECLINE"}, {SetupKind::Bye, "BYE"},       {SetupKind::Refuse, "REFUSE"},
};

const char* wordOf(SetupKind kind) {
    for (const Word& w : kWords)
        if (w.kind == kind)
            return w.text;
    return "";
}

// A decimal number without sign or leading zeros, within [min, max].
std::optional<int> number(QByteArrayView text, int min, int max) {
    // At most 9 digits keeps value * 10 within int, since 999,999,999 fits. "07" is rejected as a
    // leading zero; "0" alone passes and then meets the range check.
    if (text.isEmpty() || text.size() > 9 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// 1..maxLength characters, each a letter, digit, '-' or '_'.
bool isToken(QByteArrayView text, qsizetype maxLength) {
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

std::optional<MediaItem> mediaItem(QByteArrayView text) {
    // Splits on '/' and keeps empty parts. "VP8//5004/5005" yields an empty rate, which number()
    // rejects, and a trailing '/' yields a fifth part.
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '/') {
                out.append(text.sliced(start, i - start));
                start = i + 1;
            }
        return out;
    }();
    // The codec must be an upper-case token of up to 16 characters, so "vp8" is rejected.
    if (parts.size() != 4 || !isToken(parts[0], 16))
        return std::nullopt;
    for (const char c : parts[0])
        if (c >= 'a' && c <= 'z')
            return std::nullopt;
    const auto rate = number(parts[1], 1, 1000000);
    const auto rtp = number(parts[2], 1, 65535);
    const auto rtcp = number(parts[3], 1, 65535);
    // The rate must be 1..1,000,000, and RTP and RTCP must differ: "VP8/90000/5004/5004" is bad.
    if (!rate || !rtp || !rtcp || *rtp == *rtcp)
        return std::nullopt;
    return MediaItem{QString::fromLatin1(parts[0]), *rate, quint16(*rtp), quint16(*rtcp)};
}

// Bad still reports consumed, so the caller can skip the faulty line and go on.
ParseResult bad(qsizetype consumed, const char* why) {
    ParseResult r;
    r.status = ParseStatus::Bad;
    r.consumed = consumed;
    r.error = QString::fromLatin1(why);
    return r;
}

} // namespace

ParseResult ParseSetupMessage(QByteArrayView buffer) {
    const qsizetype lf = buffer.indexOf('\n');
    if (lf < 0) {
        // Without an LF, 512 or more bytes can never become a valid line, so all of them are
        // consumed as bad. A shorter buffer waits for more.
        if (buffer.size() >= kMaxSetupLine)
            return bad(buffer.size(), "line too long");
        return {};
    }
    const qsizetype consumed = lf + 1;
    // The limit counts the LF: 511 characters plus LF pass, 512 plus LF fail.
    if (consumed > kMaxSetupLine)
        return bad(consumed, "line too long");
    QByteArrayView line = buffer.first(lf);
    // The CR is stripped before the printable check, which would reject it.
    if (line.endsWith('\r'))
        line.chop(1);
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return bad(consumed, "not printable ASCII");

    QList<QByteArrayView> words;
    qsizetype start = 0;
    // Splits on single spaces; a double, leading or trailing space gives an empty word and the
    // line is bad.
    for (qsizetype i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == ' ') {
            if (i == start)
                return bad(consumed, "empty word");
            words.append(line.sliced(start, i - start));
            start = i + 1;
        }
    if (words.size() < 2 || !words[0].startsWith(kPrefix))
        return bad(consumed, "no CONF/ version");
    // "CONF/1" gives 1; "CONF/01" and "CONF/1000" are bad.
    const auto version = number(words[0].sliced(kPrefix.size()), 1, 999);
    if (!version)
        return bad(consumed, "bad version");

    ParseResult result;
    result.status = ParseStatus::Ok;
    result.consumed = consumed;
    result.message.version = *version;
    // A line of another version is accepted after the version check alone; its word and items are
    // never examined.
    if (*version != kSetupVersion) {
        result.message.kind = SetupKind::OtherVersion;
        return result;
    }
    const Word* word = nullptr;
    // Exact, case-sensitive match: "bye" is unknown.
    for (const Word& w : kWords)
        if (words[1] == QByteArrayView(w.text))
            word = &w;
    if (!word)
        return bad(consumed, "unknown message");
    SetupMessage& m = result.message;
    m.kind = word->kind;

    switch (m.kind) {
    case SetupKind::Busy:
    case SetupKind::Decline:
    case SetupKind::Bye:
        if (words.size() != 2)
            return bad(consumed, "unexpected words");
        return result;
    case SetupKind::Refuse:
        if (words.size() != 3 || !isToken(words[2], 32))
            return bad(consumed, "refusal needs one reason word");
        m.reason = QString::fromLatin1(words[2]);
        return result;
    case SetupKind::Offer:
    case SetupKind::Answer: {
        bool haveVideo = false, haveAudio = false;
        // Items may come in any order, starting at the third word.
        for (qsizetype i = 2; i < words.size(); ++i) {
            const qsizetype eq = words[i].indexOf('=');
            // eq is -1 without '=' and 0 for an empty key; both are bad.
            if (eq <= 0)
                return bad(consumed, "item without key");
            const QByteArrayView key = words[i].first(eq);
            const QByteArrayView value = words[i].sliced(eq + 1);
            bool* seen = key == "video" ? &haveVideo : key == "audio" ? &haveAudio : nullptr;
            if (!seen) {
                if (!isToken(key, 32))
                    return bad(consumed, "bad key");
                // The value of an unknown key is not checked.
                continue; // a later version's item
            }
            if (*seen)
                return bad(consumed, "item given twice");
            const auto item = mediaItem(value);
            if (!item)
                return bad(consumed, "bad media item");
            *seen = true;
            (seen == &haveVideo ? m.video : m.audio) = *item;
        }
        if (!haveVideo || !haveAudio)
            return bad(consumed, "video or audio missing");
        return result;
    }
    case SetupKind::OtherVersion:
        break;
    }
    return bad(consumed, "unknown message");
}

QByteArray FormatSetupMessage(const SetupMessage& m) {
    // Fields are written as they stand, without checks; for OtherVersion the word is empty.
    QByteArray line = "CONF/" + QByteArray::number(m.version) + ' ' + wordOf(m.kind);
    auto item = [](const MediaItem& i) {
        return i.codec.toLatin1() + '/' + QByteArray::number(i.clockRate) + '/' +
               QByteArray::number(i.rtpPort) + '/' + QByteArray::number(i.rtcpPort);
    };
    if (m.kind == SetupKind::Offer || m.kind == SetupKind::Answer)
        line += " video=" + item(m.video) + " audio=" + item(m.audio);
    else if (m.kind == SetupKind::Refuse)
        line += ' ' + m.reason.toLatin1();
    return line + '\n';
}

MediaItem SupportedVideo() {
    return {QStringLiteral("VP8"), 90000, 0, 0};
}

MediaItem SupportedAudio() {
    return {QStringLiteral("OPUS"), 48000, 0, 0};
}

bool IsSupportedVideo(const MediaItem& item) {
    // Ports are ignored; codec and clock rate must match exactly, such as VP8 at 90000.
    return item.codec == SupportedVideo().codec && item.clockRate == SupportedVideo().clockRate;
}

bool IsSupportedAudio(const MediaItem& item) {
    return item.codec == SupportedAudio().codec && item.clockRate == SupportedAudio().clockRate;
}

} // namespace conference
