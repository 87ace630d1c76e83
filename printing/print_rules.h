// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// The print window's decisions that need no window.
namespace print_rules {

// True when the address, with every "%20" read as a space, ends in ".PDF" in any case.
bool IsPdfDocument(const QString& url);

// The time limit in seconds for the document shown (0: none).
int LimitFor(const QString& url, int pdfTimeOut, int htmlTimeOut);

// The access-log text of a time-out: "PDF印刷ﾀｲﾑｱｳﾄ" or "Html印刷ﾀｲﾑｱｳﾄ", then
// "    URL= " and the address as it is.
QString TimeOutLogText(const QString& url);

// LimitSeconds counts in 15 bits and starts again at 0 after 32767.
constexpr int NextLimitSecond(int seconds) {
    return (seconds + 1) & 0x7FFF;
}

// True when a limit is set and the count has gone past it.
constexpr bool LimitReached(int seconds, int limit) {
    return limit != 0 && seconds > limit;
}

// The helper's verbs, and its argument: the verb, for all but page setup followed by ","
// and the seconds.
inline constexpr char16_t VerbPageSetup[] = u"ページ設定";
inline constexpr char16_t VerbPreview[] = u"印刷プレビュー";
inline constexpr char16_t VerbFramePrint[] = u"フレーム印刷";
inline constexpr char16_t VerbPrint[] = u"印刷";
QString KestrupArgument(const QString& verb, int seconds);
QString KestrupArgument(const QString& verb);

// The command line that starts the helper: program folder + "/Kestrup " + argument.
QString KestrupCommandLine(const QString& programFolder, const QString& argument);

} // namespace print_rules
