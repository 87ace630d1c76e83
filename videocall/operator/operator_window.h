// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>

class OperatorServer;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The operator's window: who is calling, the answer buttons (take the call, in another call,
// busy with the operator's own words), today's calls, and a call to a kiosk the other way.
class OperatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit OperatorWindow(OperatorServer& server, QWidget* parent = nullptr);

signals:
    // The operator asks to call the kiosk at this address.
    void callKioskRequested(const QString& address);

public slots:
    void showLine(const QString& text);

private:
    void refreshCalls();
    void answer(int kind);

    OperatorServer& m_server;
    QString m_waiting; // address of the kiosk waiting for the operator's answer
    QLabel* m_caller = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_talking = nullptr;
    QPushButton* m_busy = nullptr;
    QLineEdit* m_reason = nullptr;
    QListWidget* m_calls = nullptr;
    QLineEdit* m_kiosk = nullptr;
    QLabel* m_status = nullptr;
};
