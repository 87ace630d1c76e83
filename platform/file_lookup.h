// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// File names of the program folder, settings and skins are matched without regard to
// letter case, as operators write them by hand; the file system here is case-sensitive.
namespace platform {

// The path of an existing file or folder whose name equals `path` ignoring letter case
// (each component is tried exactly first, then case-insensitively); `path` itself when
// nothing matches.
QString resolvePathCase(const QString& path);

// True when `path` (letter case ignored) names an existing regular file.
bool fileExistsAnyCase(const QString& path);

// `path` made absolute against `folder` when it is relative; an empty or absolute path is
// returned as it is. The shipped files name what lies in the program folder this way, so a
// folder that is installed or copied elsewhere still finds its own files.
QString resolveInFolder(const QString& folder, const QString& path);

} // namespace platform
