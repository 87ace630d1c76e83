// SPDX-License-Identifier: MIT
// Printing figures, each on a cupsd of the bench's own (its default queue captures jobs):
//  1. CheckPrinterJobs latency with 0, 1 and 99 jobs queued (p50 / p99 over 300 calls);
//  2. the real Lumikio on a display of its own: from the touch on "印刷する" to the job being
//     visible in the queue, for an HTML page and a PDF document (p50 over the runs);
//  3. the kiosk's CPU while the print window waits 30 s on a held job.
//   bench_printing [runs, default 10] [program folder, default the build's]
#include "bench/common/cpu_sampling.h"
#include "platform/print/cups_queue.h"
#include "printing/chk_prt_status.h"
#include "tests/support/private_cups.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

// Nearest rank with rounding on a sorted copy, so the caller's order is kept. With 300 samples, p
// 0.5 picks index 150 (149.5 + 0.5) and p 0.99 picks index 296 (296.51 truncated). An empty vector
// gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The three queue lengths are cumulative because jobs stay queued between them. The loop below
// submits only the shortfall (1 job, then 98 more), and the queue is emptied once at the end,
// before the touch runs that follow.
void monitorLatency(PrivateCups& cups) {
    platform::CupsQueue queue;
    JobMonitor monitor(queue, {});
    std::printf("%-34s %10s %10s\n", "CheckPrinterJobs", "p50 ms", "p99 ms");
    int queued = 0;
    for (int jobs : {0, 1, 99}) {
        while (queued < jobs) {
            cups.submit("x", QStringLiteral("job %1").arg(queued), true);
            ++queued;
        }
        std::vector<double> ms;
        QString status;
        QString document;
        // Each figure comes from 300 calls on the same monitor; status and document are
        // overwritten on every call and never read.
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer t;
            t.start();
            monitor.CheckPrinterJobs(status, document);
            // nsecsElapsed divided by 1e6 keeps sub-millisecond resolution, which elapsed() in
            // whole ms would lose.
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("%-34s %10.3f %10.3f\n", qPrintable(QStringLiteral("%1 jobs queued").arg(jobs)),
                    percentile(ms, 0.5), percentile(ms, 0.99));
    }
    cups.reset();
}

// Runs Lumikio from a program folder on the private display with its own settings, and drives and
// reads it from outside: xdotool for touches and ImageMagick's import for screenshots. The
// PrivateDisplay is held by reference and must outlive the object.
class Kiosk {
public:
    Kiosk(const QString& dist, const PrivateDisplay& display, const QString& startUrl,
          const QString& folder, const QString& socket)
        : m_display(display), m_folder(folder) {
        QDir(folder).mkpath(QStringLiteral("log"));
        QDir(folder).mkpath(QStringLiteral("run"));
        // The keys keep their trailing space as written, and both print time-outs are set to 0.
        QMap<QString, QString> values{{QStringLiteral("LogPath "), folder + QStringLiteral("/log")},
                                      {QStringLiteral("StartupURL "), startUrl},
                                      {QStringLiteral("MenuPosition "), QStringLiteral("Right")},
                                      {QStringLiteral("Html_PrintTimeOut "), QStringLiteral("0")},
                                      {QStringLiteral("PDF_PrintTimeOut "), QStringLiteral("0")}};
        // Fourteen button entries, of which only Button 8 is TRUE and the other thirteen are
        // False.
        for (int n = 1; n <= 14; ++n)
            values.insert(QStringLiteral("Button %1").arg(n),
                          n == 8 ? QStringLiteral("TRUE") : QStringLiteral("False"));
        test_support::InstallSettings(folder, test_support::ShippedSettingsWith(dist, values));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        // The runtime folder, HOME and the CUPS server all point at the bench's folder and private
        // cupsd, so the kiosk's per-user files land there and its jobs reach that queue.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("CUPS_SERVER"), socket);
        // main sets QT_QPA_PLATFORM to offscreen for the bench itself. Without this removal the
        // kiosk would inherit it and draw nothing on the X display that the screenshots read.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_process.setProcessEnvironment(env);
        m_process.start(folder + QStringLiteral("/Lumikio"), {});
        m_process.waitForStarted(10000);
        // The constructor returns once the screenshot is light at (600, 500), meaning lightness
        // above 200. waitFor's result is not checked.
        PrivateCups::waitFor([this] { return screen().pixelColor(600, 500).lightness() > 200; });
    }
    // terminate asks first, kill follows after 10 s without an exit, and the last wait reaps the
    // killed process.
    ~Kiosk() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

    void click(QPoint at) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    }
    QImage screen() {
        const QString shot = m_folder + QStringLiteral("/screen.png");
        // The old file is removed first so that a failed capture yields a null image instead of
        // the previous screen.
        QFile::remove(shot);
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        return QImage(shot);
    }
    bool printWindowShown() {
        // The blue title band of every picture, left of its centred words.
        const QColor c = screen().pixelColor(300, 245);
        // The test needs blue above 150 with red below 80 at (300, 245); a white or grey page
        // fails the red test.
        return c.blue() > 150 && c.red() < 80;
    }

private:
    // Helper processes get the private DISPLAY and up to 10 s each; their exit status is not
    // checked.
    void run(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(10000);
    }
    const PrivateDisplay& m_display;
    QString m_folder;
    QProcess m_process;
};

// Touch on print -> job visible in the queue, runs times; the last job is kept held for
// the CPU figure when holdSeconds > 0.
std::vector<double> touchToQueue(Kiosk& kiosk, PrivateCups& cups, int runs, int holdSeconds) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        cups.reset();
        // Every run starts on an empty queue in hold mode, so the first job that appears belongs
        // to this run and stays queued.
        cups.setMode("hold");
        // The button answers only once the page has loaded; touch it until the window shows.
        if (!PrivateCups::waitFor([&] {
                if (kiosk.printWindowShown())
                    return true;
                // (947, 112) is touched again on each poll until the window's blue band appears.
                kiosk.click({947, 112});
                return false;
            })) {
            std::fprintf(stderr, "no print window\n");
            // A failed run stops the loop, so fewer samples than runs can come back; main prints
            // the count beside the median.
            break;
        }
        QElapsedTimer t;
        t.start();
        // This touch lands at (402, 480). The timer starts before xdotool is launched, so the
        // figure includes that tool's start.
        kiosk.click({272 + 130, 224 + 256});
        if (!PrivateCups::waitFor([] { return PrivateCups::queueLength() > 0; })) {
            std::fprintf(stderr, "no job\n");
            break;
        }
        // elapsed() counts whole milliseconds.
        ms.push_back(double(t.elapsed()));
        // CPU is measured only on the last run and only with holdSeconds > 0; the job is still
        // held, so the print window keeps waiting.
        if (i == runs - 1 && holdSeconds > 0) {
            QThread::msleep(1000); // the window settles into its printing state first
            const bench::ProcTimes before = bench::TimesOf(kiosk.pid());
            QThread::sleep(holdSeconds);
            const bench::ProcTimes after = bench::TimesOf(kiosk.pid());
            // The differences are CPU time over holdSeconds: for example, 0.3 s of CPU in 30 s
            // prints 1.00 % of a core. The second figure adds the engine processes.
            const double kioskCpu = after.self - before.self;
            const double treeCpu = after.all - before.all;
            std::printf("%-34s %9.2f %% of a core (with engine processes %.2f %%)\n",
                        "kiosk CPU, held job, print window", 100.0 * kioskCpu / holdSeconds,
                        100.0 * treeCpu / holdSeconds);
        }
        // Releasing the job lets the window close; the run waits for that so the next run's first
        // screenshot does not still see the band.
        cups.release();
        PrivateCups::waitFor([&] { return !kiosk.printWindowShown(); });
    }
    cups.reset();
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric or non-positive count becomes 1, since atoi gives 0 for non-numbers.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString dist =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT);
    PrivateCups cups;
    if (!cups.ok()) {
        std::fprintf(stderr, "no cupsd: %s\n", qPrintable(cups.error()));
        return 1;
    }
    // The latency figures need no display, so they run before Xvfb is started.
    monitorLatency(cups);

    PrivateDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    // The temporary folder outlives both Kiosk blocks below and is deleted on return.
    QTemporaryDir folder;
    const QDir out(folder.path());
    // QFile::copy does not create folders, so the subfolders must exist before the copy loop.
    for (const char* sub : {"html", "Prt", "sound"})
        out.mkpath(QLatin1String(sub));
    QStringList files{QStringLiteral("Lumikio"),         QStringLiteral("Kestrup"),
                      QStringLiteral("html/blank.htm"),  QStringLiteral("html/sample.pdf"),
                      QStringLiteral("sound/click.wav"), QStringLiteral("sound/page.wav")};
    for (int n = 0; n <= 5; ++n)
        files << QStringLiteral("Prt/印刷確認%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
    for (const QString& name : files) {
        QFile::copy(QDir(dist).filePath(name), out.filePath(name));
        // The source's permissions are set on the copy so that Lumikio and Kestrup stay
        // executable.
        QFile::setPermissions(out.filePath(name), QFile::permissions(QDir(dist).filePath(name)));
    }
    // WaveFilePath.txt holds only a line break.
    test_support::writeFile(out.filePath(QStringLiteral("WaveFilePath.txt")), "\r\n");
    test_support::writeFile(out.filePath(QStringLiteral("html/page.htm")),
                            "<html><body style='background:#fff'><p>Bench page</p></body></html>");

    std::printf("%-34s %10s %6s\n", "touch on print -> job in queue", "p50 ms", "runs");
    {
        // Each Kiosk lives in its own block, so the HTML kiosk has ended before the PDF one starts
        // on the same display and folder.
        Kiosk kiosk(dist, display,
                    QUrl::fromLocalFile(out.filePath(QStringLiteral("html/page.htm"))).toString(),
                    folder.path(), cups.socket());
        // Only the HTML pass holds its last job for 30 s to take the CPU figure; the PDF pass
        // passes 0.
        const std::vector<double> html = touchToQueue(kiosk, cups, runs, 30);
        std::printf("%-34s %10.0f %6zu\n", "HTML page", percentile(html, 0.5), html.size());
    }
    {
        Kiosk kiosk(dist, display,
                    QUrl::fromLocalFile(out.filePath(QStringLiteral("html/sample.pdf"))).toString(),
                    folder.path(), cups.socket());
        const std::vector<double> pdf = touchToQueue(kiosk, cups, runs, 0);
        std::printf("%-34s %10.0f %6zu\n", "PDF document", percentile(pdf, 0.5), pdf.size());
    }
    return 0;
}
