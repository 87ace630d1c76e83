// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>
#include <QString>

// Writes the default skin and the program folder's fixed pictures under one root folder.
namespace skingen {

class SkinWriter {
public:
    explicit SkinWriter(QString root) : m_root(std::move(root)) {}

    // Each writes one folder of the skin (relative to the root) or the fixed pictures.
    void writeMainButtons(const QString& folder);
    void writeUrlButtons(const QString& folder);
    void writeKeyboardFrame(const QString& folder);
    void writeAlphaNum(const QString& folder);
    void writeMarks(const QString& folder);
    void writeKana(const QString& folder);
    void writeLogo(const QString& file);
    void writeLoadingFrames(const QString& folder);
    void writeFixedPictures(); // pic/tv.bmp, pic/dummy01.bmp, pic/dummy02.bmp, Prt/印刷確認NN.bmp

    int written() const { return m_written; }
    bool ok() const { return m_ok; }

private:
    void save(const QImage& image, const QString& relativePath);
    QString m_root;
    int m_written = 0;
    bool m_ok = true;
};

} // namespace skingen
