// SPDX-License-Identifier: MIT
// Prints what the navigation guard costs per navigation (its rules, without the engine) and
// how fast the access log writes lines opened, written and closed one by one, checking that
// every line arrived.
#include "kiosk/access_log/access_log.h"
#include "kiosk/guard/navigation_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the vector by value, so sorting leaves the caller's copy untouched; for an even count it
// returns the upper of the two middle values, e.g. index 10 of the 20 round times, and it expects
// a non-empty vector.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times the guard's rules alone: for each URL, 20 rounds of 20000 calls, each round turned into
// microseconds per call, and the median round printed.
void guardCost() {
    guard::NavigationContext context;
    // A long operator list: the cost grows with it.
    for (const char* p : {".exe",   ".msi", ".zip",   ".lzh",  ".bat",     ".cmd",  ".scr",
                          ".com",   "game", "casino", "adult", "torrent",  "mail.", "chat",
                          "/admin", ".iso", ".dmg",   ".apk",  "download", "proxy"})
        context.disContents << QString::fromLatin1(p);
    context.blankPagePath = u"/opt/kiosk/html/blank.htm"_s;
    const QStringList urls{
        u"http://www.example.jp/guide/floor/index.html?lang=ja&section=2"_s,
        u"https://www.example.jp/%E6%96%BD%E8%A8%AD/%E6%A1%88%E5%86%85.html"_s,
        u"file:///opt/kiosk/html/sample.htm"_s,
        u"event:menuleft"_s,
        u"http://files.example.jp/setup.EXE"_s,
        u"file:///opt/kiosk/html/blank.htm"_s,
    };
    constexpr int rounds = 20;
    constexpr int perRound = 20000;
    std::printf("navigation guard rules, %lld patterns, per navigation (median of %d rounds):\n",
                static_cast<long long>(context.disContents.size()), rounds);
    for (const QString& url : urls) {
        std::vector<double> times;
        // The verdicts are summed and the sum feeds the printout, so every call's result is used.
        int sink = 0;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < perRound; ++i)
                sink += int(guard::DecideMainNavigation(url, context).verdict);
            // Nanoseconds per round divided by calls and by 1000 gives microseconds, e.g. a 40 ms
            // round is 40,000,000 / 20000 / 1000 = 2 us.
            times.push_back(double(t.nsecsElapsed()) / perRound / 1000.0);
        }
        // Long URLs are cut to their first 60 characters.
        std::printf("  %8.3f us  %s%s\n", median(times), qPrintable(url.left(60)),
                    sink < 0 ? "!" : "");
    }
}

void accessLogRate() {
    QTemporaryDir dir;
    access_log::Writer writer;
    const access_log::Writer::Settings where{true, dir.path(), dir.path()};
    constexpr int lines = 10000;
    // Every line carries the same time, so all of them go to the one file that FileName gives for
    // that date.
    const QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
    QElapsedTimer t;
    t.start();
    int written = 0;
    for (int i = 0; i < lines; ++i) {
        // A distinct text per line: the duplicate check must not be what keeps lines out.
        const auto o = writer.write(where, u"http://www.example.jp/page%1.html"_s.arg(i), start);
        written += o.written ? 1 : 0;
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    QFile f(QDir(dir.path()).filePath(access_log::FileName(start.date())));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    // Lines on disk are counted by their CRLF endings.
    const qsizetype onDisk = bytes.count("\r\n");
    bool inOrder = true;
    qsizetype from = 0;
    // Each expected line is searched for only after the end of the previous match, so a missing or
    // out-of-order line stops the check.
    for (int i = 0; i < lines && inOrder; ++i) {
        const QByteArray want = ",http://www.example.jp/page" + QByteArray::number(i) + ".html\r\n";
        const qsizetype at = bytes.indexOf(want, from);
        inOrder = at >= 0;
        from = at + want.size();
    }
    std::printf("access log: %d lines in %.3f s = %.0f lines/s; reported written %d, on disk "
                "%lld, all present in order: %s\n",
                lines, seconds, lines / seconds, written, static_cast<long long>(onDisk),
                inOrder ? "yes" : "NO");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    guardCost();
    accessLogRate();
    return 0;
}
