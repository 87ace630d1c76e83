// SPDX-License-Identifier: MIT
#pragma once
#include "common/design.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <array>

class PadKey;
class PopupHost;

// The floating touch keyboard for the page's text fields: five pages of 90 picture keys
// that type into the field touched last without ever taking the focus from it.
class KeyboardForm : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardForm(PopupHost& host, QWidget* parent = nullptr);
    ~KeyboardForm() override;

    // Opens the keyboard (fading in) unless it is open already.
    void Open();
    // Fades out, closes the input method and moves the page's focus on; nothing when closed.
    void Close();
    bool keyboardOpen() const { return m_keyboardOpen; }

    void SwitchPage(int page);
    void ShowFrameButtons();
    int keyboardPage() const { return m_keyboardPage; }
    int pressedKind() const { return m_pressedKind; }
    int pressedIndex() const { return m_pressedIndex; }

    // Controls, for the program's own checks and tests.
    PadKey* key(int column, int row) const { return m_imgKey[column - 1][row]; }
    PadKey* largeButton(int i) const { return m_imgBtnL[i]; }
    PadKey* smallButton(int i) const { return m_imgBtnSS[i]; }

signals:
    void opened();
    void closed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    void keyDown(int column, int row);
    void keyClick(int column, int row);
    void largeDown(int i);
    void largeClick(int i);
    void smallDown(int i, bool sound = true);
    void smallClick(int i);
    void restorePressed();
    void applyOpacity(int opacity);
    int cornerWidth() const;
    int cornerHeight() const;

    PopupHost& m_host;
    QFrame* m_shape1 = nullptr;
    std::array<std::array<PadKey*, 5>, 18> m_imgKey{};
    std::array<PadKey*, 7> m_imgBtnL{};
    std::array<PadKey*, 9> m_imgBtnSS{};
    design::Factors m_factors;
    // The window that had the keyboard focus before the keyboard opened: it keeps it.
    QPointer<QWidget> m_focusOwner;

    bool m_keyboardOpen = false;
    bool m_opening = false;
    bool m_closing = false;
    bool m_closeRequested = false;
    int m_keyboardPage = 2;
    // The key showing its pressed picture; NonePressed when none does.
    static constexpr int NonePressed = 99;
    int m_pressedKind = NonePressed;
    int m_pressedIndex = NonePressed;
};
