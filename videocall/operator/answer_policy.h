// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <optional>

// How the operator station answers a kiosk's "Now": take the call, say it is in another call,
// refuse with the operator's own words, say nothing, or let the operator choose in the window.
struct AnswerPolicy {
    enum Kind { Accept, Talking, Busy, Silent, Ask };
    Kind kind = Ask;
    QString busyText;
    friend bool operator==(const AnswerPolicy&, const AnswerPolicy&) = default;
};

// "accept", "talking", "busy:TEXT", "silent" or "ask"; nothing for anything else.
std::optional<AnswerPolicy> ParseAnswerPolicy(const QString& text);

// The reply to a "Now" under a decided policy ("CallMe", "Talking", "Busy"+text); empty for
// silence or a decision still to be made.
QString ReplyFor(const AnswerPolicy& policy);
