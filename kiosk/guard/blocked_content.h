// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace guard {

// True when a pattern of the operator's list occurs in the address. Blank entries (after
// trimming) never match; the others are used as written, spaces included.
//
// The list is a security filter, so letter case is ignored and the address is also tried
// percent-decoded: "SETUP.EXE" and "setup.%65xe" fetch the same file as "setup.exe".
bool IsBlocked(const QString& url, const QStringList& patterns);

} // namespace guard
