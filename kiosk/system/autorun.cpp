// SPDX-License-Identifier: MIT
#include "autorun.h"

#include "platform/desktop/autorun.h"

namespace kiosk_system {

// Each function passes straight through to the desktop platform layer and returns its result
// unchanged.
bool AutorunRegister(const QString& programFolder) {
    return platform::RegisterAutorun(programFolder);
}

bool AutorunRemove() {
    return platform::RemoveAutorun();
}

QString AutorunQuery() {
    return platform::QueryAutorun();
}

} // namespace kiosk_system
