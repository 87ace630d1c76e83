// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"
#include "common/design.h"

#include <QLineEdit>
#include <QWidget>

#include <array>

class PadKey;
class PopupHost;
class QFrame;
class QLabel;

// The address box of the URL pad: it takes the focus back whenever it loses it, so every
// key of the pad types into it.
class UrlTextBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// The URL pad: a touch pad of letters, symbols, digits and address fragments whose go
// button opens the typed address in the main pane.
class UrlForm : public QWidget {
    Q_OBJECT
public:
    explicit UrlForm(PopupHost& host, QWidget* parent = nullptr);
    ~UrlForm() override;

    // Shows the pad with "http://" in the box (fading in); when open, only starts the
    // address afresh.
    void Open();
    void Close();
    bool isOpen() const { return m_open; }
    bool capitalLetters() const { return m_capitalLetters; }
    int pressedKind() const { return m_pressedKind; }

    UrlTextBox* textBox() const { return m_tUrl; }
    PadKey* smallButton(int i) const { return m_imgBtnSS[i]; }
    PadKey* largeButton(int i) const { return m_imgBtnL[i]; }
    PadKey* letter(int i) const { return m_imgBtnSA[i]; }
    PadKey* symbol(int i) const { return m_imgBtnSK[i]; }
    PadKey* digit(int i) const { return m_imgBtnSN[i]; }
    PadKey* goButton() const { return m_imgBtnLL; }

signals:
    void opened();
    void closed();

private:
    enum Kind { Small = 0, Large = 1, Letter = 2, Symbol = 3, Digit = 4, GoKey = 5, None = 99 };
    void layOut();
    void showPictures();
    void down(Kind kind, int index, bool sound = true);
    void release();
    void click(Kind kind, int index);
    void go();
    QImage normalPicture(Kind kind, int index) const;
    void applyOpacity(int opacity);
    void type(const pad::Strokes& strokes);

    PopupHost& m_host;
    QFrame* m_shape2 = nullptr;
    QLabel* m_label1 = nullptr;
    UrlTextBox* m_tUrl = nullptr;
    std::array<PadKey*, 6> m_imgBtnSS{};
    std::array<PadKey*, 9> m_imgBtnL{};
    std::array<PadKey*, 26> m_imgBtnSA{};
    std::array<PadKey*, 32> m_imgBtnSK{};
    std::array<PadKey*, 10> m_imgBtnSN{};
    PadKey* m_imgBtnLL = nullptr;
    design::Factors m_factors;
    int m_baseFontPoints = 12;

    bool m_open = false;
    bool m_opening = false;
    bool m_closing = false;
    bool m_closeRequested = false;
    bool m_capitalLetters = false;
    int m_pressedKind = None;
    int m_pressedIndex = None;
};
