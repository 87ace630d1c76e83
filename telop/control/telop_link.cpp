// SPDX-License-Identifier: MIT
#include "telop/control/telop_link.h"

#include "platform/desktop/programs.h"
#include "platform/desktop/x11_windows.h"
#include "platform/file_lookup.h"

#include <QDir>

namespace telop_link {

void StartTelopIfMissing(const QString& programFolder) {
    // In the kiosk session the service manager runs Telop as a unit of its own (restarted and
    // watched there); a second copy started here would only race it for the single lock.
    if (qEnvironmentVariableIsSet("LUMIKIO_TELOP_BY_SERVICE"))
        return;
    if (platform::WindowWithCaptionExists(TelopCaption))
        return;
    const QString program =
        platform::resolvePathCase(QDir(programFolder).filePath(QStringLiteral("Telop")));
    platform::StartProgram(program, {}, true);
}

void CloseTelopUnlessAttractRuns() {
    if (!platform::WindowWithCaptionExists(AttractCaption) &&
        platform::WindowWithCaptionExists(TelopCaption))
        platform::CloseWindowWithCaption(TelopCaption);
}

} // namespace telop_link
