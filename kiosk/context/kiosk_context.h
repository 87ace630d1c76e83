// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"
#include "kiosk/skins/skin_lists.h"

#include <QString>

#include <utility>

// The settings and pictures of one kiosk run. The kiosk window owns it and fills it at
// start-up (and again after the settings editor saved); the windows of the subsystems read it.
class KioskContext {
public:
    explicit KioskContext(QString programFolder) : m_programFolder(std::move(programFolder)) {}

    const QString& programFolder() const { return m_programFolder; }
    const KioskSettings& settings() const { return m_settings; }
    const SkinLists& skins() const { return m_skins; }

    // For the one who fills them: the kiosk window's start-up.
    KioskSettings& settings() { return m_settings; }
    SkinLists& skins() { return m_skins; }

private:
    QString m_programFolder;
    KioskSettings m_settings;
    SkinLists m_skins;
};
