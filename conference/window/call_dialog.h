// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QLineEdit;

namespace conference {

// "通話する": the address of the party to call; Enter places the call. Not modal, so that
// the main window keeps taking key strokes and its close request.
class CallDialog : public QDialog {
    Q_OBJECT
public:
    explicit CallDialog(QWidget* parent);
    // Shows the dialog and gives it the keyboard.
    void open();
    QString address() const;

signals:
    void callRequested(const QString& address);

private:
    void placeCall();
    QLineEdit* m_address;
};

} // namespace conference
