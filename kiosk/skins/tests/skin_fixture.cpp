// SPDX-License-Identifier: MIT
#include "kiosk/skins/tests/skin_fixture.h"

#include "kiosk/skins/skin_sets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace skin_fixture {

namespace {
// A solid-colour picture saved in the given format; ASSERT in a void helper returns only from the
// helper, so the calling test keeps running after a failed save.
void writeImage(const QString& path, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}
} // namespace

void writeBmp(const QString& path, int width, int height) {
    writeImage(path, width, height, "BMP");
}

void writeJpeg(const QString& path, int width, int height) {
    writeImage(path, width, height, "JPEG");
}

void writeGif(const QString& path) {
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    // The fixed bytes are written unchanged through writeText.
    writeText(path, QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
}

// The bytes are written raw with no newline conversion, and the file is closed when `file` goes
// out of scope.
void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// mkpath creates the folder and any missing parents and does nothing when it exists; names come
// from numberedFileName, the same as the loaders look up, and picture n is n wide so that
// sizeOf(n, height) matches it.
void writeSet(const QString& folder, const QString& prefix, int first, int last, int height) {
    QDir().mkpath(folder);
    for (int n = first; n <= last; ++n)
        writeBmp(QDir(folder).filePath(skins::numberedFileName(prefix, n)), n, height);
}

} // namespace skin_fixture
