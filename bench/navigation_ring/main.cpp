// SPDX-License-Identifier: MIT
// Navigation throughput of the kiosk against the bare engine view: a ring of pages served over
// HTTP on loopback, each moving on to the next by script 100 ms after its own load event.
// Each program is started fresh on an X display of its own; after a warm-up the time for
// `navigations` page loads gives the navigations per second. Memory of the process tree is
// read after the warm-up and at the end (a leak per page would show as growth).
//
//   bench_navigation_ring [navigations, default 300] [runs, default 3] [program folder]
#include "bench/common/loopback_pages.h"
#include "bench/common/process_tree.h"
#include "bench/common/programs.h"
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Page loads before this one are not timed; the memory baseline is read once this page has been
// requested.
constexpr int WarmUp = 20;

// Page n carries a heading and 100 repetitions of a text, and its script asks for /ring/n+1 100 ms
// after the load event, so the chain never ends by itself.
QString ringPage(int n) {
    return u"<html><head><title>ring %1</title></head><body style='font-size:30px'>"
           "<h1>ページ %1</h1><p>%2</p><script>addEventListener('load', () =>"
           " setTimeout(() => { location.href = '/ring/%3'; }, 100));</script></body></html>"_s
               .arg(n)
               .arg(u"テスト "_s.repeated(100))
               .arg(n + 1);
}

struct Result {
    bool ok = false;
    double perSecond = 0;
    double rssWarmMiB = 0, rssEndMiB = 0;
};

// Starts the program fresh with its own temporary home, allows 60 s to reach the warm-up page and
// then 2 s per navigation to reach the last one; the rate comes from the server's request times,
// not from the program.
Result runOnce(bench::LoopbackPages& pages, const QString& display, const QString& program,
               const QString& alsoStarts, int navigations) {
    Result r;
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(bench::programEnvironment(display, home.path()));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Requests logged before this moment, such as those of earlier runs, are ignored by find.
    const qint64 since = pages.nowNs();
    p.start(program, {pages.url(u"/ring/0"_s)});
    const auto reached = [&](int n) { return pages.find(u"/ring/%1"_s.arg(n), since) != nullptr; };
    // Resident memory of the program's process tree plus any processes started from alsoStarts,
    // converted from KiB to MiB.
    const auto treeRss = [&] {
        const auto procs = bench::readProcesses();
        QSet<qint64> tree = bench::treeOf(p.processId(), procs);
        if (!alsoStarts.isEmpty())
            tree += bench::processesOf(alsoStarts, procs);
        return bench::rssKiB(tree, procs) / 1024.0;
    };
    if (bench::waitUntil([&] { return reached(WarmUp); }, 60000)) {
        const qint64 from = pages.find(u"/ring/%1"_s.arg(WarmUp), since)->ns;
        r.rssWarmMiB = treeRss();
        const int last = WarmUp + navigations;
        if (bench::waitUntil([&] { return reached(last); }, navigations * 2000)) {
            const qint64 to = pages.find(u"/ring/%1"_s.arg(last), since)->ns;
            // Example: 300 navigations with the two requests 150 s apart give 300 / 150 = 2.0
            // navigations per second.
            r.perSecond = navigations / ((to - from) / 1e9);
            r.rssEndMiB = treeRss();
            r.ok = true;
        }
    }
    // The tree is read again here, because processes may have started or ended since the last
    // reading; teardown runs whether or not the ring finished.
    const auto procs = bench::readProcesses();
    QSet<qint64> tree = bench::treeOf(p.processId(), procs);
    if (!alsoStarts.isEmpty())
        tree += bench::processesOf(alsoStarts, procs);
    bench::endProcesses(tree);
    p.waitForFinished(10000);
    return r;
}

// Averages the two middle values for an even count and returns 0 for none, so three runs give the
// second, four the mean of the second and third.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Non-numeric arguments give 0 from toInt, which the floors turn into 10 navigations and 1
    // run.
    const int navigations = std::max(10, args.value(0, u"300"_s).toInt());
    const int runs = std::max(1, args.value(1, u"3"_s).toInt());
    const QString dist = args.value(2, QStringLiteral(LUMIKIO_DIST_DIR_BENCH));
    if (!QFile::exists(QDir(dist).filePath(u"Lumikio"_s)) ||
        QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()) {
        std::fprintf(stderr, "usage: bench_navigation_ring [navigations] [runs] [program folder "
                             "with Lumikio]; needs Xvfb\n");
        return 2;
    }
    PrivateDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    bench::LoopbackPages pages;
    // Only /ring/ paths get a page; mid(6) drops the "/ring/" prefix to leave the page number.
    pages.page = [](const QString& path) {
        return path.startsWith(u"/ring/"_s) ? ringPage(path.mid(6).toInt()) : QString();
    };
    QTemporaryDir work;
    const QString folder = work.filePath(u"kiosk"_s);
    // No idle time-out: it would send the kiosk home in the middle of the ring.
    if (!bench::prepareKioskFolder(dist, folder, pages.url(u"/ring/0"_s),
                                   {{u"LimitSec "_s, u"0"_s}})) {
        std::fprintf(stderr, "cannot prepare the kiosk's program folder\n");
        return 1;
    }
    // The bare view is listed first, so its median becomes the base that the kiosk's ratio is
    // measured against.
    const struct {
        const char* name;
        QString program, alsoStarts;
    } programs[] = {
        {"bare view", QStringLiteral(BENCH_BARE_VIEW), QString()},
        {"Lumikio", QDir(folder).filePath(u"Lumikio"_s), QDir(folder).filePath(u"Telop"_s)}};

    std::printf("ring of pages over HTTP on loopback, each moving on 100 ms after its load; "
                "%d navigations after %d to warm up, %d runs\n",
                navigations, WarmUp, runs);
    std::fflush(stdout);
    std::map<std::string, std::vector<Result>> results;
    // Within each round both programs run one after the other, so slow drifts on the machine touch
    // both alike.
    for (int i = 0; i < runs; ++i)
        for (const auto& prog : programs) {
            const Result r =
                runOnce(pages, display.name(), prog.program, prog.alsoStarts, navigations);
            if (!r.ok)
                std::printf("  %s: the ring stopped\n", prog.name);
            else
                results[prog.name].push_back(r);
        }
    double base = 0;
    for (const auto& prog : programs) {
        std::vector<double> rate, warm, end;
        for (const Result& r : results[prog.name]) {
            rate.push_back(r.perSecond);
            warm.push_back(r.rssWarmMiB);
            end.push_back(r.rssEndMiB);
        }
        if (rate.empty())
            continue;
        const double m = median(rate);
        // The base comes from the first program that has any results; if the bare view had none,
        // the kiosk's ratio prints as 1.
        if (base == 0)
            base = m;
        std::printf("%-10s %6.2f navigations/s (%.2f..%.2f)  %.3fx  resident %4.0f -> %4.0f MiB\n",
                    prog.name, m, *std::min_element(rate.begin(), rate.end()),
                    *std::max_element(rate.begin(), rate.end()), m / base, median(warm),
                    median(end));
    }
    // Success only when both programs had at least one run that finished the ring.
    return results.size() == 2 ? 0 : 1;
}
