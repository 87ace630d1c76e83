// SPDX-License-Identifier: MIT
#include "call_dialog.h"

#include "keyboard_focus.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace conference {

// The line edit is made without a parent; adding it to the layout below makes the dialog its
// owner.
CallDialog::CallDialog(QWidget* parent) : QDialog(parent), m_address(new QLineEdit) {
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("相手のアドレス(&A):"));
    // As the label's buddy, the field takes the focus when the label's Alt+A mnemonic is used.
    label->setBuddy(m_address);
    // A dotted IPv4 address is all this program can call.
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,15}")), m_address));
    // This is only a placeholder: text() stays empty until something is typed, so placeCall
    // ignores an untouched field.
    m_address->setPlaceholderText(QStringLiteral("192.168.10.5"));
    auto* buttons = new QDialogButtonBox;
    QPushButton* call = buttons->addButton(QStringLiteral("通話"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // Because this is the default button, Enter in the address field presses it and so runs
    // placeCall.
    call->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(m_address);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CallDialog::placeCall);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(320, sizeHint().height());
}

void CallDialog::open() {
    // A dialog that is already showing keeps what was typed; only a fresh open starts from an
    // empty field.
    if (!isVisible())
        m_address->clear();
    show();
    GiveKeyboardFocus(this);
    m_address->setFocus();
    // Should the keyboard never arrive (a window manager refusing), the caption still comes.
    QTimer::singleShot(1000, this, &CallDialog::showCaption);
}

void CallDialog::showCaption() {
    // The title is set only once, by whichever comes first: activation or the one-second timer.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("通話する"));
}

bool CallDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        showCaption();
    return QDialog::event(event);
}

bool CallDialog::takeKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool addressKey = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period ||
                            key == Qt::Key_Backspace || key == Qt::Key_Return ||
                            key == Qt::Key_Enter;
    // Keys with Alt, Ctrl or Meta stay with the menu, and nothing is taken while the dialog is
    // hidden.
    if (!isVisible() || !addressKey ||
        (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // The field gets its own event with the same key, modifiers, text and repeat flag, so it
    // handles the key as if it had been typed there.
    QKeyEvent copy(event.type(), key, event.modifiers(), event.text(), event.isAutoRepeat());
    QCoreApplication::sendEvent(m_address, &copy);
    return true;
}

QString CallDialog::address() const {
    return m_address->text();
}

void CallDialog::placeCall() {
    const QString address = m_address->text();
    // An empty address does nothing and leaves the dialog open.
    if (address.isEmpty())
        return;
    emit callRequested(address);
    close();
}

} // namespace conference
