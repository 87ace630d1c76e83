// SPDX-License-Identifier: MIT
#include "telop/control/telop_link.h"

#include "platform/desktop/programs.h"
#include "platform/desktop/x11_windows.h"
#include "platform/file_lookup.h"

#include <QDir>

namespace telop_link {

// A window captioned "DovOzuza" means the server already runs, so it is not started a second time;
// the program name is matched against the folder with its letter case resolved.
void StartTelopIfMissing(const QString& programFolder) {
    if (platform::WindowWithCaptionExists(TelopCaption))
        return;
    const QString program =
        platform::resolvePathCase(QDir(programFolder).filePath(QStringLiteral("Telop")));
    platform::StartProgram(program, {}, true);
}

// Closes the server only while the attract program's window is absent, since that program still
// needs the captions.
void CloseTelopUnlessAttractRuns() {
    if (!platform::WindowWithCaptionExists(AttractCaption) &&
        platform::WindowWithCaptionExists(TelopCaption))
        platform::CloseWindowWithCaption(TelopCaption);
}

} // namespace telop_link
