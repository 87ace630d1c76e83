// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// Where the default skin lives inside the program folder; the default settings file points
// its skin keys at these paths.
namespace skingen::layout {

inline QString logoFile() {
    return QStringLiteral("skin/logo.bmp");
}
inline QString loadingFolder() {
    return QStringLiteral("skin/loading");
}
inline QString mainFolder() {
    return QStringLiteral("skin/main");
}
inline QString urlFolder() {
    return QStringLiteral("skin/url");
}
inline QString keyboardFolder() {
    return QStringLiteral("skin/kbd");
}
inline QString alphaNumFolder() {
    return QStringLiteral("skin/alphanum");
}
inline QString markFolder() {
    return QStringLiteral("skin/mark");
}
inline QString kanaFolder() {
    return QStringLiteral("skin/kana");
}

} // namespace skingen::layout
