// SPDX-License-Identifier: MIT
#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

// Small skin folders for the loader tests. Every picture is a tiny BMP whose size says which
// file it came from, so a test can tell from a list position which file landed there.
namespace skin_fixture {

// Writes a width x height BMP at `path`; fails the test when it cannot.
void writeBmp(const QString& path, int width, int height);
void writeJpeg(const QString& path, int width, int height);
// A 1 x 1 GIF (Qt cannot write GIF, so the bytes are spelled out).
void writeGif(const QString& path);
void writeText(const QString& path, const QByteArray& bytes);

// Writes prefix + NN + ".bmp" for NN = first..last, picture NN being NN x `height`.
void writeSet(const QString& folder, const QString& prefix, int first, int last, int height = 1);

// Size the fixture gives picture NN of a set.
inline QSize sizeOf(int number, int height = 1) {
    return QSize(number, height);
}

} // namespace skin_fixture
