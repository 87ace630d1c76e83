// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// Settings files may name files and pages relative to their own folder ("skin/main",
// "html/sample.htm"). The shipped settings do, so an installed or copied program folder works
// wherever it lies. Relative values are made absolute while the file is read; absolute paths
// and addresses keep their meaning, and the file format does not change.
namespace settings {

// The settings line `line` with a relative path or page value made absolute against `folder`:
// path keys (LogPath, the skin folders, sounds, pictures, programs) become folder + "/" +
// value; page keys (StartupURL, HomeURL, HelpURL) become the file address of folder + "/" +
// value when that file exists. Every other line, and a value that is empty, absolute or an
// address with a scheme, comes back unchanged.
QString ResolveRelativeLine(const QString& line, const QString& folder);

} // namespace settings
