// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/protocol/call_geometry.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

// The line that tells the visitor how the call goes: it keeps the caption exactly and shows
// its visible lines (callproto::MessageLines) centred.
class CallMessageLabel : public QWidget {
    Q_OBJECT
public:
    explicit CallMessageLabel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QStringList m_lines;
};

// The call screen inside the kiosk window: the background picture, the frame with the two
// picture areas the conference program's windows lie behind, the called party's name and the
// message line. It covers the browser frame while a call screen is open.
class CallScreen : public QWidget {
    Q_OBJECT
public:
    // `background`: program folder + "/pic/tv.bmp".
    CallScreen(QWidget* kioskWindow, const QString& background);

    // Places the controls for the browser frame at `frameTwips` (window twips) and the
    // kiosk's scale factors.
    void Arrange(const callgeo::TwipRect& frameTwips, double horizontal, double vertical);
    const callgeo::ScreenLayout& layout() const { return m_layout; }

    void SetPeerName(const QString& name);
    QString peerName() const;
    void ShowMessage(const QString& caption);
    QString message() const;
    // Repaints the background (after a window of another program moved over it).
    void RefreshBackground();

private:
    callgeo::ScreenLayout m_layout;
    QLabel* m_imgTV = nullptr;
    QFrame* m_viewFrame = nullptr;
    QFrame* m_picture1 = nullptr;
    QFrame* m_picture2 = nullptr;
    QLabel* m_lblTo = nullptr;
    CallMessageLabel* m_lblMessage = nullptr;
};
