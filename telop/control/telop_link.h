// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// Lumikio starts the caption server with its kiosk window and closes it with that window,
// unless the attract-screen program still runs and needs the captions.
namespace telop_link {

inline const QString TelopCaption = QStringLiteral("DovOzuza");
inline const QString AttractCaption = QStringLiteral("ATRX");

void StartTelopIfMissing(const QString& programFolder);
void CloseTelopUnlessAttractRuns();

} // namespace telop_link
