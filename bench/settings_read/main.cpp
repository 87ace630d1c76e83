// SPDX-License-Identifier: MIT
// Measures the kiosk's settings step of start-up on a program folder's default settings
// and skin: the reader with the real skin loaders and the data-file check, the reader and
// check alone, the check alone, and as the floor, reading the bytes of every file involved.
//   bench_settings_read [program folder]   (default: the build's program folder)
#include "kiosk/settings/data_file_check.h"
#include "kiosk/settings/settings_file.h"
#include "kiosk/skins/skin_loaders.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so median() picks a real middle sample: index 4 of the 9 sorted times.
constexpr int kRuns = 9;

// Works on a sorted copy and needs a non-empty vector; every vector here gets kRuns samples.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Every file the settings name: the settings file itself, the logo and the files of the
// skin folders.
QStringList filesOf(const QString& cfg, const KioskSettings& s) {
    // LogoFile is a single file. The folders from LogoAC to KanaBtn are listed files-only and
    // without recursion.
    QStringList files{cfg, s.SkinPaths[skin_path::LogoFile]};
    for (int i = skin_path::LogoAC; i <= skin_path::KanaBtn; ++i) {
        QDirIterator it(s.SkinPaths[static_cast<std::size_t>(i)], QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

qint64 readAllBytes(const QStringList& files) {
    qint64 total = 0;
    for (const QString& path : files) {
        // Files that cannot be opened add nothing to the total.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = app.arguments().size() > 1 ? app.arguments().at(1)
                                                    : QString::fromUtf8(LUMIKIO_DEFAULT_DIST_DIR);
    const QString cfg = settings::ReadSettingsPath(root);
    KioskSettings first;
    settings::CheckReport report;
    // A first, untimed read must pass. Its report names the failing step and detail, and its
    // settings feed both the file list and the check-only timing.
    if (!settings::ReadSettings(cfg, first, {}, {}, &report)) {
        std::fprintf(stderr,
                     "settings in %s do not pass (step %d, %s); build the dist_folder target "
                     "first\n",
                     qPrintable(root), static_cast<int>(report.step), qPrintable(report.detail));
        return 1;
    }
    const QStringList files = filesOf(cfg, first);

    std::vector<double> withLoaders, readAndCheck, checkOnly, bytesOnly;
    qint64 bytes = 0;
    int pictures = 0;
    // Each run times the four steps in the same order, so every step meets the caches its previous
    // steps left, alike across runs.
    for (int run = 0; run < kRuns; ++run) {
        withLoaders.push_back(timeMs([&] {
            KioskSettings s;
            SkinLists lists;
            settings::ReadHooks hooks;
            // The hook loads each skin folder as soon as its path has been read, and events are
            // pumped between steps.
            hooks.skinPathRead = [&](int i) { skins::LoadSkin(i, lists, s); };
            hooks.pumpEvents = [] { QCoreApplication::processEvents(); };
            if (!settings::ReadSettings(cfg, s, hooks, {}))
                std::fprintf(stderr, "read failed\n");
            // Only the last run's count survives; zero is reported as a note after the table.
            pictures = lists.ilEnb.count() + lists.ilBtnSK.count();
        }));
        readAndCheck.push_back(timeMs([&] {
            KioskSettings s;
            settings::ReadSettings(cfg, s, {}, {});
        }));
        // Checks the settings from the first read, so no reading of the settings file is timed
        // here.
        checkOnly.push_back(timeMs([&] { settings::CheckDataFiles(first, {}); }));
        bytesOnly.push_back(timeMs([&] { bytes = readAllBytes(files); }));
    }

    // The floor is the divisor of the last column: a row twice as slow as plain reading shows
    // x2.0.
    const double floor = median(bytesOnly);
    std::printf("program folder               %s\n", qPrintable(root));
    std::printf("files named by the settings  %lld (%lld bytes)\n",
                static_cast<long long>(files.size()), static_cast<long long>(bytes));
    std::printf("medians of %d runs (first run in brackets):\n", kRuns);
    const auto row = [&](const char* what, const std::vector<double>& v) {
        // v.front() is the first run, which meets colder file caches than the median does.
        std::printf("  %-34s %8.2f ms  (%8.2f)  x%.1f\n", what, median(v), v.front(),
                    median(v) / floor);
    };
    row("read + skin loaders + check", withLoaders);
    row("read + check", readAndCheck);
    row("check", checkOnly);
    row("bytes of the same files (floor)", bytesOnly);
    if (pictures == 0)
        std::printf("note: the skin loaders filled no pictures\n");
    return 0;
}
