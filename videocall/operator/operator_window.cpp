// SPDX-License-Identifier: MIT
#include "videocall/operator/operator_window.h"

#include "videocall/operator/operator_server.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The three answer buttons start disabled and are enabled only when a kiosk calls while the policy
// is "ask", so a click can only answer a kiosk that is actually waiting.
OperatorWindow::OperatorWindow(OperatorServer& server, QWidget* parent)
    : QWidget(parent), m_server(server) {
    setWindowTitle(QStringLiteral("オペレータ端末"));
    auto* grid = new QGridLayout(this);
    m_caller = new QLabel(QStringLiteral("待機中"), this);
    m_caller->setObjectName(QStringLiteral("caller"));
    // The caller label shows addresses that arrive from the network, so plain-text format keeps
    // them from being read as rich text.
    m_caller->setTextFormat(Qt::PlainText);
    QFont big = m_caller->font();
    big.setPointSize(big.pointSize() * 2);
    m_caller->setFont(big);
    grid->addWidget(m_caller, 0, 0, 1, 4);
    m_accept = new QPushButton(QStringLiteral("応答する"), this);
    m_talking = new QPushButton(QStringLiteral("通話中"), this);
    m_busy = new QPushButton(QStringLiteral("対応できない"), this);
    m_reason = new QLineEdit(QStringLiteral("只今対応できません。"), this);
    m_accept->setObjectName(QStringLiteral("accept"));
    m_talking->setObjectName(QStringLiteral("talking"));
    m_busy->setObjectName(QStringLiteral("busy"));
    m_reason->setObjectName(QStringLiteral("reason"));
    grid->addWidget(m_accept, 1, 0);
    grid->addWidget(m_talking, 1, 1);
    grid->addWidget(m_busy, 1, 2);
    grid->addWidget(m_reason, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("本日の呼出し"), this), 2, 0, 1, 4);
    m_calls = new QListWidget(this);
    m_calls->setObjectName(QStringLiteral("calls"));
    grid->addWidget(m_calls, 3, 0, 1, 4);
    m_kiosk = new QLineEdit(this);
    m_kiosk->setObjectName(QStringLiteral("kiosk"));
    m_kiosk->setPlaceholderText(QStringLiteral("キオスクのアドレス"));
    auto* callKiosk = new QPushButton(QStringLiteral("キオスクを呼ぶ"), this);
    grid->addWidget(m_kiosk, 4, 0, 1, 3);
    grid->addWidget(callKiosk, 4, 3);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    grid->addWidget(m_status, 5, 0, 1, 4);
    for (QPushButton* b : {m_accept, m_talking, m_busy})
        b->setEnabled(false);

    connect(m_accept, &QPushButton::clicked, this, [this] { answer(AnswerPolicy::Accept); });
    connect(m_talking, &QPushButton::clicked, this, [this] { answer(AnswerPolicy::Talking); });
    connect(m_busy, &QPushButton::clicked, this, [this] { answer(AnswerPolicy::Busy); });
    connect(callKiosk, &QPushButton::clicked, this, [this] {
        // Surrounding spaces are trimmed before the check and before emitting, so a blank or
        // all-space field emits nothing.
        if (!m_kiosk->text().trimmed().isEmpty())
            emit callKioskRequested(m_kiosk->text().trimmed());
    });
    // The caller label changes on every call, but only the "ask" policy stores the address and
    // enables the buttons. A second call arriving before an answer overwrites m_waiting, so the
    // buttons then answer the later kiosk.
    connect(&m_server, &OperatorServer::calling, this, [this](const QString& address) {
        m_caller->setText(QStringLiteral("呼出し: ") + address);
        if (m_server.policy().kind == AnswerPolicy::Ask) {
            m_waiting = address;
            for (QPushButton* b : {m_accept, m_talking, m_busy})
                b->setEnabled(true);
            // raise() and activateWindow() bring the window to the front so the operator sees that
            // a kiosk is waiting.
            raise();
            activateWindow();
        }
    });
    connect(&m_server, &OperatorServer::answered, this,
            [this](const QString& address, const QString& word) {
                showLine(address + QStringLiteral(" に ") + word);
            });
    connect(&m_server, &OperatorServer::ready, this, [this](const QString& address) {
        m_caller->setText(QStringLiteral("通話準備完了: ") + address);
    });
    connect(&m_server, &OperatorServer::callsChanged, this, &OperatorWindow::refreshCalls);
}

// Returns without effect when no kiosk is waiting, so a click that arrives after the buttons were
// disabled does nothing.
void OperatorWindow::answer(int kind) {
    if (m_waiting.isEmpty())
        return;
    // Only Busy carries text; the other answers leave busyText empty.
    AnswerPolicy decision{AnswerPolicy::Kind(kind), {}};
    if (kind == AnswerPolicy::Busy)
        decision.busyText = m_reason->text();
    m_server.Answer(m_waiting, decision);
    // Clearing the address and disabling the buttons ensures each waiting kiosk gets exactly one
    // answer from this window.
    m_waiting.clear();
    for (QPushButton* b : {m_accept, m_talking, m_busy})
        b->setEnabled(false);
}

void OperatorWindow::refreshCalls() {
    m_calls->clear();
    for (const OperatorServer::CallEntry& e : m_server.Today())
        m_calls->addItem(e.time.toString(QStringLiteral("hh:mm:ss")) + u' ' + e.address + u' ' +
                         (e.answer.isEmpty() ? QStringLiteral("(未応答)") : e.answer));
}

// Replaces the previous status text; nothing is kept.
void OperatorWindow::showLine(const QString& text) {
    m_status->setText(text);
}
