// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QKeyEvent;
class QLineEdit;

namespace conference {

// "通話する": the address of the party to call; Enter places the call. Not modal, so that
// the main window keeps taking key strokes and its close request. The caption appears once
// the dialog has the keyboard: automation types as soon as it sees the caption.
class CallDialog : public QDialog {
    Q_OBJECT
public:
    explicit CallDialog(QWidget* parent);
    // Shows the dialog and gives it the keyboard.
    void open();
    QString address() const;
    // Takes a key that reached the main window while this dialog is open: digits, the
    // decimal point, Backspace and Enter belong to the address. False for other keys.
    bool takeKey(const QKeyEvent& event);

protected:
    bool event(QEvent* event) override;

signals:
    void callRequested(const QString& address);

private:
    void placeCall();
    void showCaption();
    QLineEdit* m_address;
};

} // namespace conference
