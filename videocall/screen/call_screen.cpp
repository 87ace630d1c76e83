// SPDX-License-Identifier: MIT
#include "videocall/screen/call_screen.h"

#include "videocall/protocol/call_messages.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Converts a rectangle in twips to pixels through callgeo::ToPixels; every geometry below goes
// through it.
QRect pixels(const callgeo::TwipRect& r) {
    return callgeo::ToPixels(r);
}

} // namespace

CallMessageLabel::CallMessageLabel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lblMessage"));
    // Clicks pass through the message line to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CallMessageLabel::setCaption(const QString& caption) {
    // An unchanged caption skips the line split and the repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The caption is kept exactly for caption(); only the split lines are drawn.
    m_lines = callproto::MessageLines(caption);
    update();
}

void CallMessageLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    // The text is a third of the label's height, at least 12 pixels: 90 pixels high gives 30, and
    // 30 high gives 12.
    f.setPixelSize(qMax(12, height() / 3));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const int lineHeight = QFontMetrics(f).height();
    // Centres the block of lines vertically: height 90, line height 35 and two lines give a top of
    // (90 - 70) / 2 = 10. Too many lines give a negative top.
    const int top = (height() - lineHeight * int(m_lines.size())) / 2;
    for (int i = 0; i < m_lines.size(); ++i)
        p.drawText(QRect(0, top + i * lineHeight, width(), lineHeight), Qt::AlignCenter,
                   m_lines[i]);
}

CallScreen::CallScreen(QWidget* kioskWindow, const QString& background) : QWidget(kioskWindow) {
    setObjectName(QStringLiteral("CallScreen"));
    m_imgTV = new QLabel(this);
    m_imgTV->setObjectName(QStringLiteral("imgTV"));
    m_imgTV->setScaledContents(true);
    m_imgTV->setPixmap(QPixmap(background));
    m_viewFrame = new QFrame(this);
    m_viewFrame->setObjectName(QStringLiteral("ViewFrame"));
    // Both picture areas are children of the view frame, so their geometry is in its coordinates.
    for (QFrame** p : {&m_picture1, &m_picture2}) {
        *p = new QFrame(m_viewFrame);
        QPalette pal = (*p)->palette();
        pal.setColor(QPalette::Window, Qt::black);
        (*p)->setPalette(pal);
        (*p)->setAutoFillBackground(true);
    }
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_lblTo = new QLabel(this);
    m_lblTo->setObjectName(QStringLiteral("lblTo"));
    // The name comes from a page: never markup.
    m_lblTo->setTextFormat(Qt::PlainText);
    m_lblTo->setAlignment(Qt::AlignCenter);
    QPalette pal = m_lblTo->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_lblTo->setPalette(pal);
    m_lblMessage = new CallMessageLabel(this);
    // Stays hidden until the terminal opens the call screen.
    hide();
}

void CallScreen::Arrange(const callgeo::TwipRect& frameTwips, double horizontal, double vertical) {
    // Computed first: the geometries below read m_layout, and layout() hands it to the terminal.
    m_layout = callgeo::ComputeLayout(frameTwips.left, frameTwips.top, horizontal, vertical);
    setGeometry(pixels(frameTwips));
    // Children are placed relative to this widget, so window-coordinate rectangles are shifted by
    // the frame's top-left.
    const QPoint origin = pixels(frameTwips).topLeft();
    m_imgTV->setGeometry(pixels(m_layout.background).translated(-origin));
    m_viewFrame->setGeometry(pixels(m_layout.frame).translated(-origin));
    m_picture1->setGeometry(pixels(m_layout.picture1));
    m_picture2->setGeometry(pixels(m_layout.picture2));
    m_lblTo->setGeometry(pixels(m_layout.to).translated(-origin));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    // The name is two thirds of its label's height, at least 12 pixels: 60 high gives 40.
    f.setPixelSize(qMax(12, m_lblTo->height() * 2 / 3));
    f.setBold(true);
    m_lblTo->setFont(f);
    m_lblMessage->setGeometry(pixels(m_layout.message).translated(-origin));
}

void CallScreen::SetPeerName(const QString& name) {
    m_lblTo->setText(name);
}

QString CallScreen::peerName() const {
    return m_lblTo->text();
}

void CallScreen::ShowMessage(const QString& caption) {
    m_lblMessage->setCaption(caption);
}

QString CallScreen::message() const {
    return m_lblMessage->caption();
}

void CallScreen::RefreshBackground() {
    m_imgTV->update();
}
