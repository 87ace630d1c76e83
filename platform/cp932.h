// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

// Text on disk and on the wire is code page 932 (Shift_JIS with the Windows extensions);
// in memory it is QString. Conversion happens only at those boundaries.
namespace platform {

// Bytes that do not decode become U+FFFD, one per undecodable byte; never fails.
QString fromCp932(const QByteArray& bytes);

// Characters that have no CP932 form become "?"; never fails.
QByteArray toCp932(const QString& text);

// True when every byte sequence of `bytes` is valid CP932.
bool isValidCp932(const QByteArray& bytes);

} // namespace platform
