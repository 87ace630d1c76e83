// SPDX-License-Identifier: MIT
#include "videocall/operator/answer_policy.h"

#include "videocall/protocol/call_protocol.h"

using namespace Qt::StringLiterals;

std::optional<AnswerPolicy> ParseAnswerPolicy(const QString& text) {
    // Only these exact lowercase words are recognized: "Accept" or " accept" gives nullopt.
    if (text == u"accept"_s)
        return AnswerPolicy{AnswerPolicy::Accept, {}};
    if (text == u"talking"_s)
        return AnswerPolicy{AnswerPolicy::Talking, {}};
    if (text == u"silent"_s)
        return AnswerPolicy{AnswerPolicy::Silent, {}};
    if (text == u"ask"_s)
        return AnswerPolicy{AnswerPolicy::Ask, {}};
    // The text after the five characters of "busy:" is kept as is and may be empty. For example,
    // "busy:back soon" gives Busy with "back soon".
    if (text.startsWith(u"busy:"_s))
        return AnswerPolicy{AnswerPolicy::Busy, text.mid(5)};
    return std::nullopt;
}

QString ReplyFor(const AnswerPolicy& policy) {
    switch (policy.kind) {
    case AnswerPolicy::Accept:
        return callproto::CallMe();
    case AnswerPolicy::Talking:
        return callproto::Talking();
    case AnswerPolicy::Busy:
        // The operator's text follows the Busy word directly, with no separator.
        return callproto::Busy() + policy.busyText;
    case AnswerPolicy::Silent:
    // Silent and Ask give the empty string, which callers read as "send nothing".
    case AnswerPolicy::Ask:
        break;
    }
    return {};
}
