// SPDX-License-Identifier: MIT
#include "kiosk/window/kiosk_services.h"

#include "kiosk/window/kiosk_popups.h"
#include "kiosk/window/settings_editor_link.h"
#include "printing/print_service.h"
#include "videocall/call_terminal.h"

// Each subsystem gets its real factory. The four platform members stay empty or null, which
// selects the real facilities.
KioskServices KioskServices::Program() {
    KioskServices services;
    services.settingsEditor = [](KioskForm& kiosk) { return RunSettingsEditor(kiosk); };
    services.touchPads = [](KioskForm& kiosk) -> std::unique_ptr<TouchPads> {
        return std::make_unique<KioskPopups>(kiosk);
    };
    services.printing = printing::CreatePrintService;
    services.videocall = videocall::CreateCallTerminal;
    return services;
}
