// SPDX-License-Identifier: MIT
#include "job_status.h"

#include <array>
#include <utility>

namespace job_status {
namespace {

using platform::JobState;
using platform::PrinterState;

struct Word {
    std::uint32_t bit;
    const char16_t* text;
};

constexpr std::array<Word, 12> kWords{{
    {Paused, u"一時停止_"},
    {Error, u"エラー_"},
    {Deleting, u"削除中_"},
    {Spooling, u"スプール_"},
    {Printing, u"印刷中_"},
    {Offline, u"オフライン_"},
    {PaperOut, u"用紙切れ_"},
    {Printed, u"完了_"},
    {Deleted, u"削除_"},
    {Blocked, u"ドライバ不正_"},
    {UserIntervention, u"機器不良_"},
    {Restart, u"再起動中_"},
}};

// How a reason counts: only as an error (no suffix or "-error"), or at any severity.
enum class Severity { ErrorOnly, Any };

struct ReasonRule {
    const char* keyword; // without "-error", "-warning" or "-report"
    std::uint32_t bit;
    Severity severity;
};

// The one table of reason keywords (printer-state-reasons and job-state-reasons). A
// keyword not listed counts as Error when it is reported as an error and is ignored
// otherwise (warnings, reports and the spooler's own informative words).
constexpr ReasonRule kReasons[] = {
    // Stopped by someone or something: nothing moves until it is resumed.
    {"paused", Paused, Severity::Any},
    {"moving-to-paused", Paused, Severity::Any},
    {"printer-stopped", Paused, Severity::Any},
    {"job-hold-until-specified", Paused, Severity::Any},
    {"cups-held-for-authentication", Paused, Severity::Any},
    // The job is being cancelled or was ended by the system.
    {"processing-to-stop-point", Deleting, Severity::Any},
    {"job-canceled-by-user", Deleting, Severity::Any},
    {"job-canceled-by-operator", Deleting, Severity::Any},
    {"job-canceled-at-device", Deleting, Severity::Any},
    {"aborted-by-system", Error, Severity::Any},
    // Not reachable. Backends report "offline-report"; "connecting-to-device" counts only
    // when it lasts (see BitsOf).
    {"offline", Offline, Severity::Any},
    {"shutdown", Offline, Severity::Any},
    {"timed-out", Offline, Severity::ErrorOnly},
    // Out of paper.
    {"media-empty", PaperOut, Severity::ErrorOnly},
    {"media-needed", PaperOut, Severity::ErrorOnly},
    // The document cannot be converted for this printer ("document-format-error", ...: the
    // keywords are matched without their severity suffix).
    {"document-format", Blocked, Severity::Any},
    {"document-unprintable", Blocked, Severity::Any},
    {"unsupported-document-format", Blocked, Severity::Any},
    {"unsupported-compression", Blocked, Severity::Any},
    {"compression", Blocked, Severity::Any},
    {"cups-missing-filter", Blocked, Severity::Any},
    {"cups-insecure-filter", Blocked, Severity::Any},
    // Someone has to go to the printer.
    {"media-jam", UserIntervention, Severity::ErrorOnly},
    {"door-open", UserIntervention, Severity::ErrorOnly},
    {"cover-open", UserIntervention, Severity::ErrorOnly},
    {"interlock-open", UserIntervention, Severity::ErrorOnly},
    {"input-tray-missing", UserIntervention, Severity::ErrorOnly},
    {"output-tray-missing", UserIntervention, Severity::ErrorOnly},
    {"output-area-full", UserIntervention, Severity::ErrorOnly},
    {"marker-supply-empty", UserIntervention, Severity::ErrorOnly},
    {"marker-waste-full", UserIntervention, Severity::ErrorOnly},
    {"toner-empty", UserIntervention, Severity::ErrorOnly},
    {"developer-empty", UserIntervention, Severity::ErrorOnly},
    {"opc-life-over", UserIntervention, Severity::ErrorOnly},
    {"fuser-over-temp", UserIntervention, Severity::ErrorOnly},
    {"fuser-under-temp", UserIntervention, Severity::ErrorOnly},
};

// Splits "media-empty-error" into ("media-empty", error?).
std::pair<QString, bool> splitSeverity(const QString& keyword) {
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        const QLatin1StringView s(suffix);
        if (keyword.endsWith(s))
            return {keyword.chopped(s.size()), s == QLatin1StringView("-error")};
    }
    return {keyword, true}; // a reason without a suffix is an error
}

std::uint32_t stateBits(JobState state) {
    switch (state) {
    case JobState::Pending:
        return Spooling;
    case JobState::Held:
    case JobState::Stopped:
        return Paused;
    case JobState::Processing:
        return Printing;
    case JobState::Canceled:
        return Deleted;
    case JobState::Aborted:
        return Error;
    case JobState::Completed:
        return Printed;
    }
    return 0;
}

} // namespace

std::uint32_t BitOfReason(const QString& keyword) {
    const auto [base, isError] = splitSeverity(keyword);
    const QString suffix = keyword.mid(base.size());
    for (const ReasonRule& rule : kReasons) {
        if (base == QLatin1StringView(rule.keyword))
            return (rule.severity == Severity::Any || isError) ? rule.bit : 0;
    }
    // Unknown words count only when the spooler calls them an error outright.
    return suffix == u"-error" ? std::uint32_t(Error) : 0u;
}

std::uint32_t BitsOf(const platform::SpoolJob& job, const platform::SpoolSnapshot& queue,
                     bool connectingTooLong) {
    std::uint32_t bits = stateBits(job.state);
    for (const QString& reason : job.reasons)
        bits |= BitOfReason(reason);
    const bool stopped = queue.printerState == PrinterState::Stopped;
    if (job.state == JobState::Processing || stopped) {
        for (const QString& reason : queue.printerReasons)
            bits |= BitOfReason(reason);
        if (connectingTooLong)
            bits |= Offline;
    }
    if (stopped)
        bits |= Paused;
    return bits;
}

QString Words(std::uint32_t bits) {
    QString text;
    for (const Word& w : kWords) {
        if (bits & w.bit)
            text.prepend(QString::fromUtf16(w.text));
    }
    return text;
}

} // namespace job_status
