// SPDX-License-Identifier: MIT
#include "kestrup_verbs.h"

namespace kestrup {

// Only the first comma splits the argument: the trimmed text before it is the verb, and the rest
// is read as seconds, so "印刷, 30" gives verb "印刷" and 30 seconds.
Task Parse(const QString& argument) {
    Task task;
    const qsizetype comma = argument.indexOf(u',');
    task.verb = (comma < 0 ? argument : argument.left(comma)).trimmed();
    bool numeric = true;
    const int seconds = comma < 0 ? 0 : argument.mid(comma + 1).trimmed().toInt(&numeric);
    // With no comma seconds stays 0; zero, negative or non-numeric text such as "印刷,x" falls back
    // to DefaultSeconds (60).
    task.seconds = numeric && seconds > 0 ? seconds : DefaultSeconds;
    if (task.verb == u"ページ設定")
        task.caption = QStringLiteral("ページ設定");
    else if (task.verb == u"印刷プレビュー" || task.verb == u"フレーム印刷")
        task.caption = QStringLiteral("印刷プレビュー");
    else if (task.verb == u"印刷")
        task.caption = QStringLiteral("印刷");
    // An unknown verb leaves the caption empty and so invalid, though seconds is still filled in.
    task.valid = !task.caption.isEmpty();
    return task;
}

} // namespace kestrup
