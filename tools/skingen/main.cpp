// SPDX-License-Identifier: MIT
// Paints the default skin and the fixed pictures into a program folder:
//   skingen <program folder>
#include "tools/skingen/skin_layout.h"
#include "tools/skingen/skin_writer.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Run at build time, often without a display: fonts still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skingen <program folder>\n");
        return 2;
    }
    const QString root = QDir(args.at(1)).absolutePath();
    if (!QDir().mkpath(root)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", qPrintable(root));
        return 1;
    }

    namespace layout = skingen::layout;
    skingen::SkinWriter writer(root);
    writer.writeLogo(layout::logoFile());
    writer.writeLoadingFrames(layout::loadingFolder());
    writer.writeMainButtons(layout::mainFolder());
    writer.writeUrlButtons(layout::urlFolder());
    writer.writeKeyboardFrame(layout::keyboardFolder());
    writer.writeAlphaNum(layout::alphaNumFolder());
    writer.writeMarks(layout::markFolder());
    writer.writeKana(layout::kanaFolder());
    writer.writeFixedPictures();

    std::printf("skingen: %d pictures written to %s\n", writer.written(), qPrintable(root));
    return writer.ok() ? 0 : 1;
}
