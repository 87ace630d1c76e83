// SPDX-License-Identifier: MIT
#pragma once
#include "telop/estimate.h"
#include "telop/telop_params.h"

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QWidget>

#include <vector>

namespace telop {

// The caption strip across the top of the screen, above every window. It draws the text
// box (the message on one line, in its own colours) at the position it is given and
// nothing else; the display moves it once per tick.
class TelopFrm : public QWidget {
    Q_OBJECT
public:
    TelopFrm();

    // Lays the strip out for a caption: geometry in twips from the font size and the work
    // area, text, font and colours. The text starts at `textLeftTwips`.
    void Prepare(const TelopParams& params, const StripGeometry& geometry,
                 std::int64_t textWidthTwips, std::int64_t textLeftTwips);
    // Moves the text box and redraws at once, so a step is on screen within its tick.
    void MoveText(std::int64_t leftTwips);
    // Keeps the strip above windows that were raised since the last step.
    void StayOnTop();
    // 255 is opaque; needs a compositor to be visible, otherwise the strip stays opaque.
    void SetOpacity(int alpha);

    // For tests: what the strip shows.
    QString Text() const { return m_text; }
    QColor TextColor() const { return m_fore; }
    QColor BackgroundColor() const { return m_back; }
    QFont TextFont() const { return m_font; }
    QRect TextBoxPixels() const;


protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Chunk {
        std::int64_t x = 0; // pixels from the text box's left edge
        std::int64_t width = 0;
        QStaticText text;
    };

    QString m_text;
    QFont m_font;
    QColor m_fore;
    QColor m_back;
    std::vector<Chunk> m_chunks;
    std::int64_t m_textLeftTwips = 0;
    std::int64_t m_textWidthTwips = 0;
    int m_textTopPx = 0;
    int m_textHeightPx = 0;
};

} // namespace telop
