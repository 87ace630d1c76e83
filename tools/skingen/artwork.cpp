// SPDX-License-Identifier: MIT
#include "tools/skingen/artwork.h"

#include "kiosk/skins/print_screen_layout.h"
#include "tools/skingen/painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace skingen {

namespace {

constexpr QSize kLogoSize{150, 80}; // imgLogo: 2250 x 1200 twips

// The emblem shared by the logo and the loading frames: a round lamp with rays.
void paintEmblem(QPainter& p, QPointF centre, qreal radius) {
    // Fills a disc of the given radius with a radial gradient, pale at the centre and orange at
    // the edge, with no outline.
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(0xFF, 0xF4, 0xC0));
    glow.setColorAt(1, QColor(0xF5, 0xA6, 0x23));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

// 150 x 80 RGB32 filled with the panel colour, so the logo and the loading frames sit on the same
// background as the menu panel.
QImage logoCanvas() {
    QImage image(kLogoSize, QImage::Format_RGB32);
    image.fill(kPanelColour);
    return image;
}

void paintLumikioWord(QPainter& p, const QRectF& box) {
    p.setPen(Qt::white);
    // fittingPixelSize picks the largest size up to 30 px at which the word fits the box in both
    // width and line height.
    p.setFont(uiFont(fittingPixelSize(QStringLiteral("Lumikio"), box.size().toSize(), 30)));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumikio"));
}

} // namespace

// The emblem is centred at (26,30) with radius 16. The eight rays run from radius 19 to 24, one
// every 45°, which leaves a 3 px gap around the disc; i = 0 draws from (45,30) to (50,30).
QImage paintLogo() {
    QImage image = logoCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintEmblem(p, QPointF(26, 30), 16);
    p.setPen(QPen(QColor(0xFF, 0xF4, 0xC0), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i);
        p.drawLine(QPointF(26 + 19 * qCos(a), 30 + 19 * qSin(a)),
                   QPointF(26 + 24 * qCos(a), 30 + 24 * qSin(a)));
    }
    paintLumikioWord(p, QRectF(54, 10, 92, 40));
    p.setPen(QColor(0xCF, 0xE0, 0xF4));
    p.setFont(uiFont(13, false));
    p.drawText(QRectF(4, 56, 142, 20), Qt::AlignCenter, QStringLiteral("インターネット案内"));
    return image;
}

// age counts the frames since spoke s was bright; adding kLoadingFrames keeps the remainder
// non-negative when s > i. For i = 2: s = 2 gives age 0 and 0xFF, s = 1 gives 0xDD, and s = 5
// gives age 9, where 0xFF - 9*0x22 is below zero and is clamped to 0x50. Blue is raised by 0x20
// and capped at 0xFF, which tints the spokes.
QImage paintLoadingFrame(int i) {
    QImage image = logoCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Twelve spokes; the bright one moves one place per frame, the ones behind it fade.
    const QPointF centre(30, 34);
    for (int s = 0; s < kLoadingFrames; ++s) {
        const int age = (i - s + kLoadingFrames) % kLoadingFrames;
        const int light = qMax(0x50, 0xFF - age * 0x22);
        p.setPen(
            QPen(QColor(light, light, qMin(0xFF, light + 0x20)), 4, Qt::SolidLine, Qt::RoundCap));
        // Spokes are 30° apart, starting at -90°, which points straight up because image y grows
        // downward. They then run clockwise, each from radius 10 to 22.
        const qreal a = qDegreesToRadians(30.0 * s - 90);
        p.drawLine(centre + QPointF(10 * qCos(a), 10 * qSin(a)),
                   centre + QPointF(22 * qCos(a), 22 * qSin(a)));
    }
    p.setPen(Qt::white);
    p.setFont(uiFont(15));
    p.drawText(QRectF(58, 12, 90, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("読み込み中"));
    // 1, 2, 3 dots repeating with the frame number, so frame 4 shows two.
    const QString dots = QString(1 + i % 3, u'・');
    p.setFont(uiFont(13, false));
    p.drawText(QRectF(58, 50, 90, 20), Qt::AlignLeft | Qt::AlignVCenter, dots);
    return image;
}

// 871 x 769. A darker 64 px band at the top carries the title, and the caption band spans
// height-60 to height-20.
QImage paintCallBackground() {
    QImage image(871, 769, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0x14, 0x2A, 0x48));
    sky.setColorAt(1, QColor(0x2E, 0x5C, 0x8E));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, 0, image.width(), 64), QColor(0x0B, 0x1A, 0x30));
    p.setPen(Qt::white);
    p.setFont(uiFont(30));
    p.drawText(QRect(0, 0, image.width(), 64), Qt::AlignCenter, QStringLiteral("テレビ電話"));
    p.setPen(QColor(0xCF, 0xE0, 0xF4));
    p.setFont(uiFont(20, false));
    p.drawText(QRect(0, image.height() - 60, image.width(), 40), Qt::AlignCenter,
               QStringLiteral("係員がお話をうかがいます。画面に向かってお話しください。"));
    return image;
}

QImage paintAttractScreen(bool touched) {
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    // touched swaps the blue gradient for a green one and the prompt for the greeting.
    sky.setColorAt(0, touched ? QColor(0x1E, 0x6E, 0x3A) : QColor(0x14, 0x2A, 0x48));
    sky.setColorAt(1, touched ? QColor(0x4C, 0xA8, 0x6A) : QColor(0x2E, 0x5C, 0x8E));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::white);
    p.setFont(uiFont(56));
    p.drawText(image.rect(), Qt::AlignCenter,
               touched ? QStringLiteral("ようこそ") : QStringLiteral("画面にタッチしてください"));
    return image;
}

// n 3 and 4 give the error screen, 5 the printing screen, and any other value the confirm screen
// with its two keys. n 1, 2 and 4 draw the print, cancel and acknowledge key pressed.
QImage paintPrintScreen(int n) {
    namespace ps = skins::print_screen;
    QImage image(ps::kPictureSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(ps::kBackground));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool error = n == 3 || n == 4;
    const bool printing = n == 5;
    const QColor band = error ? QColor(0xC0, 0x30, 0x30) : QColor(0x21, 0x6E, 0xC0);

    p.setPen(QPen(QColor(0x60, 0x70, 0x88), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(image.rect()).adjusted(4, 4, -4, -4), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    // The rounded band spans y 6..66; the plain rectangle over y 40..66 covers its lower corners,
    // so only the top corners stay round.
    p.drawRoundedRect(QRectF(6, 6, image.width() - 12, 60), 14, 14);
    p.drawRect(QRectF(6, 40, image.width() - 12, 26));

    const QString title = error      ? QStringLiteral("プリンタエラー")
                          : printing ? QStringLiteral("印刷中")
                                     : QStringLiteral("印刷確認");
    p.setPen(Qt::white);
    p.setFont(uiFont(28));
    p.drawText(QRect(6, 6, image.width() - 12, 60), Qt::AlignCenter, title);

    const QString message =
        error ? QStringLiteral("プリンタに問題があります。\n係員にお知らせください。")
        : printing ? QStringLiteral("印刷しています。\nしばらくお待ちください。")
                   : QStringLiteral("表示中のページを印刷します。\nよろしいですか？");
    p.setPen(QColor(0x10, 0x20, 0x38));
    p.setFont(uiFont(20));
    // On the error screen the message box is 70 px high instead of 120, which leaves room for the
    // status frame below it.
    p.drawText(QRect(20, 76, image.width() - 40, error ? 70 : 120), Qt::AlignCenter, message);

    if (error) {
        // The window's status text box lies over this frame.
        p.setPen(QPen(QColor(0x90, 0x98, 0xA8), 1));
        p.setBrush(QColor(0xF4, 0xF6, 0xF8));
        p.drawRect(QRectF(ps::kStatusText).adjusted(-2, -2, 2, 2));
        // Only one QPainter may be active on an image at a time, so p must end before a new
        // painter draws the key onto the same image.
        p.end();
        const QImage ok = paintKey(ps::kAcknowledgeZone.size(), QStringLiteral("確認"),
                                   n == 4 ? Look::Pressed : Look::Normal, Qt::white);
        QPainter(&image).drawImage(ps::kAcknowledgeZone.topLeft(), ok);
        return image;
    }
    if (printing) {
        p.setPen(QPen(QColor(0x90, 0x98, 0xA8), 1));
        p.setBrush(QColor(0xE8, 0xEC, 0xF0));
        // Draws one outline per lamp, 2 px larger on each side than ps::lampRect(i).
        for (int i = 0; i < ps::kLampCount; ++i)
            p.drawEllipse(QRectF(ps::lampRect(i)).adjusted(-2, -2, 2, 2));
        return image;
    }
    // Ended for the same reason as on the error screen: the key painter below needs the image to
    // itself.
    p.end();
    QPainter keys(&image);
    keys.drawImage(ps::kPrintZone.topLeft(),
                   paintKey(ps::kPrintZone.size(), QStringLiteral("印刷する"),
                            n == 1 ? Look::Pressed : Look::Normal, Qt::white));
    keys.drawImage(ps::kCancelZone.topLeft(),
                   paintKey(ps::kCancelZone.size(), QStringLiteral("やめる"),
                            n == 2 ? Look::Pressed : Look::Normal, Qt::white));
    return image;
}

} // namespace skingen
