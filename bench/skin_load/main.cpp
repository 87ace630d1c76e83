// SPDX-License-Identifier: MIT
// Measures how long the skin loaders take on a program folder's default skin (about 700
// BMPs), and what the case-insensitive lookups would cost with one directory listing per
// file instead of one per folder.
//   bench_skin_load [program folder]   (default: the build's program folder)
#include "kiosk/skins/folder_index.h"
#include "kiosk/skins/skin_loaders.h"
#include "kiosk/skins/skin_sets.h"
#include "platform/file_lookup.h"
#include "tools/skingen/skin_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so median() returns the fourth of seven sorted times.
constexpr int kRuns = 7;

// Works on a sorted copy; every caller passes kRuns samples, never an empty vector.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e6;
}

// Counts the pictures in every list the loaders fill, each key list in ilKey included; main treats
// zero as no skin found.
int pictureCount(const SkinLists& l) {
    int n = l.ilLogo.count() + l.ilEnb.count() + l.ilOn.count() + l.ilDEnb.count() +
            l.ilCur.count() + l.urlilBtnSS.count() + l.urlilBtnL.count() + l.urlilBtnLL.count() +
            l.kbdilBtnSS.count() + l.kbdilBtnL.count() + l.ilBtnSA.count() + l.ilBtnSA2.count() +
            l.ilBtnSN.count() + l.ilBtnSK.count();
    for (const PictureList& k : l.ilKey)
        n += k.count();
    return n;
}

// Every numbered file name of a folder's sets, spelled with every letter upper-cased so
// that no exact match exists and each lookup has to fall back to a case-insensitive search.
QStringList shoutedNames() {
    QStringList names;
    // Five set groups, with names 1 to count of each set from numberedFileName.
    for (const auto& sets : {skins::mainButtonSets(), skins::urlButtonSets(),
                             skins::keyboardFrameSets(), skins::alphaNumSets(), skins::markSets()})
        for (const skins::NumberedSet& set : sets)
            for (int n = 1; n <= set.count; ++n)
                names << skins::numberedFileName(set.prefix, n).toUpper();
    return names;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = app.arguments().size() > 1 ? app.arguments().at(1)
                                                    : QString::fromUtf8(LUMIKIO_DEFAULT_DIST_DIR);
    namespace layout = skingen::layout;
    KioskSettings settings;
    // The order must follow the SkinPaths indices and match the names table below, which labels
    // each per-index median.
    const QString relative[8] = {layout::logoFile(),       layout::loadingFolder(),
                                 layout::mainFolder(),     layout::urlFolder(),
                                 layout::keyboardFolder(), layout::alphaNumFolder(),
                                 layout::markFolder(),     layout::kanaFolder()};
    for (int i = 0; i < 8; ++i)
        settings.SkinPaths[i] = QDir(root).filePath(relative[i]);

    std::vector<double> total, perIndex[8];
    int pictures = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A fresh SkinLists per run means every loader fills empty lists and no run reuses the
        // previous run's pictures.
        SkinLists lists;
        double sum = 0;
        for (int i = 0; i < 8; ++i) {
            // Each index is timed on its own, and their sum is the run's total.
            const double ms = timeMs([&] { skins::LoadSkin(i, lists, settings); });
            perIndex[i].push_back(ms);
            sum += ms;
        }
        total.push_back(sum);
        pictures = pictureCount(lists);
    }
    if (pictures == 0) {
        std::fprintf(stderr, "no skin under %s (build the dist_folder target first)\n",
                     qPrintable(root));
        return 1;
    }
    std::printf("skin folder            %s\n", qPrintable(root));
    std::printf("pictures loaded        %d\n", pictures);
    std::printf("all loaders, median    %.1f ms of %d runs (%.1f us per picture)\n", median(total),
                kRuns, median(total) * 1000 / pictures);
    static const char* names[8] = {"LogoFile", "LogoAC",      "MainBtn", "UrlBtn",
                                   "KbdBtn",   "AlphaNumBtn", "MarkBtn", "KanaBtn"};
    for (int i = 0; i < 8; ++i)
        std::printf("  %-12s         %.2f ms\n", names[i], median(perIndex[i]));

    // Lookups alone, for the ~300 names of the other folders spelled in the wrong case.
    const QString alphaFolder = settings.SkinPaths[skin_path::AlphaNumBtn];
    // All names, whichever folder they belong to, are looked up in the AlphaNum folder; being
    // upper-cased, none matches exactly.
    const QStringList names300 = shoutedNames();
    std::vector<double> indexed, perFile;
    for (int run = 0; run < kRuns; ++run) {
        indexed.push_back(timeMs([&] {
            // The index is built inside the timed lambda, so each run pays for its one listing.
            const skins::FolderIndex index(alphaFolder);
            for (const QString& name : names300)
                (void)index.find(name);
        }));
        perFile.push_back(timeMs([&] {
            for (const QString& name : names300)
                (void)platform::resolvePathCase(QDir(alphaFolder).filePath(name));
        }));
    }
    std::printf("%lld wrong-case lookups in one folder:\n",
                static_cast<long long>(names300.size()));
    std::printf("  one listing per folder  %.2f ms\n", median(indexed));
    std::printf("  one listing per file    %.2f ms\n", median(perFile));

    // Decoding alone, with and without the format hint.
    const QString sample =
        QDir(settings.SkinPaths[skin_path::KanaBtn]).filePath(QStringLiteral("BtnKey101.bmp"));
    std::vector<double> hinted, probed;
    for (int run = 0; run < kRuns; ++run) {
        hinted.push_back(timeMs([&] {
            for (int i = 0; i < 300; ++i) {
                // Naming the format and turning off content detection skips the probing that
                // QImage does on the file's contents.
                QImageReader r(sample, "bmp");
                r.setDecideFormatFromContent(false);
                (void)r.read();
            }
        }));
        probed.push_back(timeMs([&] {
            for (int i = 0; i < 300; ++i)
                (void)QImage(sample);
        }));
    }
    std::printf("300 decodes of one 49x49 BMP:\n");
    std::printf("  format named            %.2f ms\n", median(hinted));
    std::printf("  format probed (QImage)  %.2f ms\n", median(probed));
    return 0;
}
