// SPDX-License-Identifier: MIT
// Start-up, memory and idle CPU of the kiosk against the bare engine view, as a visitor meets
// them: each program is started as a fresh process on an X display of its own (1024 x 768)
// and shows a page served over HTTP on loopback; the page reports its own load event by
// asking the server for a path, and that request's arrival is the mark (process start ->
// page load).
//
//   bench_startup [runs, default 5] [idle seconds, default 10] [program folder] [--file]
//
// Per run and program, alternating: start -> load; resident memory of the process tree (the
// program and the engine's processes; Telop, which the kiosk starts detached, apart) 2 s after
// the load; CPU of the tree with Telop over the idle seconds on the page with a text field and, in
// a second start, on the same page without one (idle 0 skips the CPU part). --file loads the page
// from a file instead. Medians with the spread (min..max). Then a trace of the kiosk's start: its
// own milestones (it writes them when LUMIKIO_STARTUP_TRACE is set) and the page's navigation and
// paint timings, on one clock, in ms after the start request.
#include "bench/common/loopback_pages.h"
#include "bench/common/process_tree.h"
#include "bench/common/programs.h"
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The page of the comparison (40 px text, 200 words, a text field or not). It reports its
// load event with its navigation timings, and its first paints; times are ms since the epoch.
QString benchPage(bool field, quint16 port) {
    QString page =
        u"<html><head><title>bench</title></head><body style='font-size:40px'>"
        "<h1>ようこそ</h1><p>%1</p>%2<script>"
        "const T = (t) => (performance.timeOrigin + t).toFixed(1);"
        "const report = (p) => { new Image().src = 'http://127.0.0.1:@PORT@' + p; };"
        "addEventListener('load', () => {"
        " const n = performance.getEntriesByType('navigation')[0];"
        " report('/loaded?navigation=' + T(0) + '&response=' + T(n.responseStart) +"
        " '&dom=' + T(n.domContentLoadedEventStart) + '&load=' + T(performance.now())); });"
        "new PerformanceObserver((l) => { for (const e of l.getEntries())"
        " report('/paint?' + e.name + '=' + T(e.startTime)); })"
        ".observe({type: 'paint', buffered: true});"
        "</script></body></html>"_s.arg(u"テスト "_s.repeated(200),
                                        field ? u"<input type=text>"_s : QString());
    return page.replace(u"@PORT@"_s, QString::number(port));
}

struct Program {
    QString name;
    QString executable;
    QString alsoStarts; // a program it starts detached (Telop), counted with it
};

struct Sample {
    double startMs = -1;
    double rssMiB = 0;               // the program and the engine's processes
    double alsoRssMiB = 0;           // what it started detached (Telop)
    double idleCpu = -1;             // % of one core
    std::map<QString, double> trace; // milestone -> ms after the start request
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string spread(const std::vector<double>& v, const char* format) {
    if (v.empty())
        return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return (QString::asprintf(format, median(v)) + u" ("_s + QString::asprintf(format, *lo) +
            u".."_s + QString::asprintf(format, *hi) + u")"_s)
        .toStdString();
}

void addTimes(std::map<QString, double>& trace, const QString& query, double startEpoch) {
    for (const auto& [key, value] : QUrlQuery(query).queryItems())
        trace[u"page "_s + key] = value.toDouble() - startEpoch;
}

// One start of `program` showing `url`; the idle CPU is sampled when idleSeconds > 0.
Sample runOnce(bench::LoopbackPages& pages, const QString& display, const Program& program,
               const QString& url, int idleSeconds) {
    Sample s;
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = bench::programEnvironment(display, home.path());
    env.insert(u"LUMIKIO_STARTUP_TRACE"_s, u"1"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    const qint64 since = pages.nowNs();
    const double startEpoch = double(QDateTime::currentMSecsSinceEpoch());
    p.start(program.executable, {url});
    const bool loaded =
        bench::waitUntil([&] { return pages.find(u"/loaded"_s, since) != nullptr; }, 60000);
    if (loaded) {
        const auto* hit = pages.find(u"/loaded"_s, since);
        s.startMs = (hit->ns - since) / 1e6;
        addTimes(s.trace, QUrl(hit->path).query(), startEpoch);
    }
    // The first paints report and the program settles, as a visitor would wait.
    bench::waitUntil([] { return false; }, 2000);
    auto procs = bench::readProcesses();
    QSet<qint64> tree = bench::treeOf(p.processId(), procs);
    s.rssMiB = bench::rssKiB(tree, procs) / 1024.0;
    if (!program.alsoStarts.isEmpty()) {
        const QSet<qint64> also = bench::processesOf(program.alsoStarts, procs);
        s.alsoRssMiB = bench::rssKiB(also, procs) / 1024.0;
        tree += also;
    }
    if (idleSeconds > 0) {
        const auto before = procs;
        QThread::sleep(idleSeconds);
        procs = bench::readProcesses();
        tree += bench::treeOf(p.processId(), procs);
        s.idleCpu = 100.0 * bench::cpuBetween(tree, before, procs) / idleSeconds;
    }
    for (const auto& hit : pages.hits)
        if (hit.ns >= since && hit.path.startsWith(u"/paint?"_s))
            addTimes(s.trace, QUrl(hit.path).query(), startEpoch);
    procs = bench::readProcesses();
    tree += bench::treeOf(p.processId(), procs);
    if (!program.alsoStarts.isEmpty())
        tree += bench::processesOf(program.alsoStarts, procs);
    bench::endProcesses(tree);
    p.waitForFinished(10000);
    for (const QByteArray& line : p.readAllStandardError().split('\n')) {
        // "startup-trace <ms since process start> <ms since the epoch> <milestone>"
        if (!line.startsWith("startup-trace "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() >= 4)
            s.trace[u"kiosk "_s + QString::fromUtf8(f.mid(3).join(' '))] =
                f[2].toDouble() - startEpoch;
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool fromFile = args.removeAll(u"--file"_s) > 0;
    const int runs = std::max(1, args.value(0, u"5"_s).toInt());
    const int idleSeconds = std::max(0, args.value(1, u"10"_s).toInt());
    const QString dist = args.value(2, QStringLiteral(LUMIKIO_DIST_DIR_BENCH));
    if (!QFile::exists(QDir(dist).filePath(u"Lumikio"_s)) ||
        QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()) {
        std::fprintf(stderr, "usage: bench_startup [runs] [idle seconds] [program folder with "
                             "Lumikio] [--file]; needs Xvfb\n");
        return 2;
    }
    PrivateDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }

    bench::LoopbackPages pages;
    QTemporaryDir work;
    const quint16 port = QUrl(pages.url(u"/"_s)).port();
    pages.page = [port](const QString& path) {
        if (path == u"/page-field")
            return benchPage(true, port);
        if (path == u"/page-plain")
            return benchPage(false, port);
        return QString();
    };
    QString urlField = pages.url(u"/page-field"_s);
    QString urlPlain = pages.url(u"/page-plain"_s);
    if (fromFile) {
        const QString field = work.filePath(u"field.htm"_s), plain = work.filePath(u"plain.htm"_s);
        test_support::writeFile(field, benchPage(true, port).toUtf8());
        test_support::writeFile(plain, benchPage(false, port).toUtf8());
        urlField = QUrl::fromLocalFile(field).toString();
        urlPlain = QUrl::fromLocalFile(plain).toString();
    }

    // The kiosk's start page comes from its settings; the command line is ignored by it.
    const QString kioskField = work.filePath(u"kiosk-field"_s);
    const QString kioskPlain = work.filePath(u"kiosk-plain"_s);
    if (!bench::prepareKioskFolder(dist, kioskField, urlField) ||
        !bench::prepareKioskFolder(dist, kioskPlain, urlPlain)) {
        std::fprintf(stderr, "cannot prepare the kiosk's program folder\n");
        return 1;
    }
    const Program bare{u"bare view"_s, QStringLiteral(BENCH_BARE_VIEW), QString()};
    const Program kioskWithField{u"Lumikio"_s, QDir(kioskField).filePath(u"Lumikio"_s),
                                 QDir(kioskField).filePath(u"Telop"_s)};
    const Program kioskPlainPage{u"Lumikio"_s, QDir(kioskPlain).filePath(u"Lumikio"_s),
                                 QDir(kioskPlain).filePath(u"Telop"_s)};

    std::printf("page %s, Xvfb 1024x768, %d runs, idle CPU over %d s; medians (min..max)\n",
                fromFile ? "from a file" : "over HTTP on loopback", runs, idleSeconds);
    std::fflush(stdout);
    // One start of each first, so the file cache treats both alike.
    runOnce(pages, display.name(), bare, urlField, 0);
    runOnce(pages, display.name(), kioskWithField, urlField, 0);

    struct Rows {
        std::vector<double> start, rss, also, cpuField, cpuPlain;
        std::map<QString, std::vector<double>> trace;
    };
    std::map<QString, Rows> rows;
    for (int i = 0; i < runs; ++i) {
        for (const auto& [program, plain] :
             {std::pair{&bare, &bare}, std::pair{&kioskWithField, &kioskPlainPage}}) {
            Rows& r = rows[program->name];
            const Sample s = runOnce(pages, display.name(), *program, urlField, idleSeconds);
            if (s.startMs < 0) {
                std::printf("  %s: the page did not load\n", qPrintable(program->name));
                continue;
            }
            r.start.push_back(s.startMs);
            r.rss.push_back(s.rssMiB);
            r.also.push_back(s.alsoRssMiB);
            if (s.idleCpu >= 0)
                r.cpuField.push_back(s.idleCpu);
            for (const auto& [what, ms] : s.trace)
                r.trace[what].push_back(ms);
            if (idleSeconds > 0) {
                const Sample q = runOnce(pages, display.name(), *plain, urlPlain, idleSeconds);
                if (q.idleCpu >= 0)
                    r.cpuPlain.push_back(q.idleCpu);
            }
        }
    }

    const double base = median(rows[bare.name].start);
    const double baseRss = median(rows[bare.name].rss);
    std::printf("%-10s %-26s %-8s %-24s %-8s %-22s %-22s\n", "program", "start -> page load, ms",
                "ratio", "resident, tree, MiB", "+Telop", "idle CPU, field, %",
                "idle CPU, no field, %");
    for (const Program* p : {&bare, &kioskWithField}) {
        const Rows& r = rows[p->name];
        std::printf(
            "%-10s %-26s %-8s %-24s %-8.0f %-22s %-22s\n", qPrintable(p->name),
            spread(r.start, "%.0f").c_str(),
            qPrintable(QString::asprintf("%.2fx", base > 0 ? median(r.start) / base : 0)),
            (spread(r.rss, "%.0f") +
             QString::asprintf(" %.2fx", baseRss > 0 ? median(r.rss) / baseRss : 0).toStdString())
                .c_str(),
            median(r.also), spread(r.cpuField, "%.2f").c_str(), spread(r.cpuPlain, "%.2f").c_str());
    }

    std::printf("\ntrace of the start, ms after the start request (median of %d runs)\n", runs);
    for (const Program* p : {&bare, &kioskWithField}) {
        std::vector<std::pair<double, QString>> ordered;
        for (const auto& [what, values] : rows[p->name].trace)
            ordered.emplace_back(median(values), what);
        std::sort(ordered.begin(), ordered.end());
        std::printf("  %s\n", qPrintable(p->name));
        for (const auto& [ms, what] : ordered)
            std::printf("    %8.1f  %s\n", ms, qPrintable(what));
    }
    return rows[bare.name].start.empty() || rows[kioskWithField.name].start.empty() ? 1 : 0;
}
