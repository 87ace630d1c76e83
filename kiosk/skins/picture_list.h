// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>
#include <QList>

// An ordered list of pictures with positions counted from 1 and no holes.
class PictureList {
public:
    void clear() { m_pictures.clear(); }
    int count() const { return int(m_pictures.size()); }

    // Inserts at `position` (1..count+1); anything further is refused, which is what
    // keeps a list to the unbroken run of a numbered set.
    bool insertAt(int position, const QImage& picture) {
        if (position < 1 || position > count() + 1 || picture.isNull())
            return false;
        m_pictures.insert(position - 1, picture);
        return true;
    }
    bool append(const QImage& picture) { return insertAt(count() + 1, picture); }

    // The picture at `position`, or a null image when there is none.
    QImage at(int position) const {
        return position >= 1 && position <= count() ? m_pictures.at(position - 1) : QImage();
    }

private:
    QList<QImage> m_pictures;
};
