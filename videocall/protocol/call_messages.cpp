// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_messages.h"

namespace callproto {
namespace {

constexpr char16_t Ideographic = u'\u3000';

// Builds n ideographic spaces (U+3000), each of which takes one column of the message line.
QString spaces(int n) {
    return QString(n, QChar(Ideographic));
}

bool blank(const QString& s) {
    for (const QChar c : s) {
        if (c != QChar(Ideographic) && c != u' ')
            return false;
    }
    return true;
}

// Strips both ASCII and ideographic spaces from both ends.
QString trimSpaces(QString s) {
    while (!s.isEmpty() && (s.front() == QChar(Ideographic) || s.front() == u' '))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == QChar(Ideographic) || s.back() == u' '))
        s.chop(1);
    return s;
}

} // namespace

// The 60 leading spaces fill two 30-column lines that MessageLines drops. For Calling, the next
// line holds 13 spaces, the 8 characters "呼出しています。" and 9 spaces, exactly 30 columns, so
// "しばらくお待ちください。" starts a line of its own.
QString MessageCaption(int code, const QString& reason) {
    switch (code) {
    case PleaseWait:
        return spaces(60) + spaces(11) + QStringLiteral("しばらくお待ちください");
    case Calling:
        return spaces(60) + spaces(13) + QStringLiteral("呼出しています。") + spaces(9) +
               QStringLiteral("しばらくお待ちください。");
    case PeerTalking:
        return spaces(60) + spaces(14) + QStringLiteral("通話中です。") + spaces(11) +
               QStringLiteral("お掛け直しください。");
    case ReasonText:
        return reason;
    case WaitingForCall:
        return spaces(60) + spaces(12) + QStringLiteral("接続を待っています。") + spaces(8) +
               QStringLiteral("しばらくお待ちください。");
    case Ended:
        return spaces(60) + spaces(14) + QStringLiteral("終了しました。");
    case NoAnswer:
        return spaces(60) + spaces(12) + QStringLiteral("相手が応答しません。");
    default:
        return {};
    }
}

// Only leading all-space chunks are skipped. A blank chunk after text stays as an empty line
// unless it is at the end, where trailing empty lines are removed. An empty caption gives no
// lines.
QStringList MessageLines(const QString& caption) {
    QStringList lines;
    bool leading = true;
    for (qsizetype at = 0; at < caption.size(); at += MessageColumns) {
        const QString line = caption.mid(at, MessageColumns);
        if (leading && blank(line))
            continue;
        leading = false;
        lines << trimSpaces(line);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace callproto
