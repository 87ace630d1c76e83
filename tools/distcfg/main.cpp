// SPDX-License-Identifier: MIT
// Writes the ready program folder's settings:  distcfg <program folder>
#include "tools/distcfg/default_settings.h"

#include <QCoreApplication>

#include <cstdio>

// arguments() includes the program name, so exactly one folder argument is accepted. Exit code 2
// means bad usage, 1 means a folder or file could not be written, 0 means success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: distcfg <program folder>\n");
        return 2;
    }
    QString error;
    if (!distcfg::writeProgramFolderSettings(args.at(1), &error)) {
        std::fprintf(stderr, "distcfg: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
