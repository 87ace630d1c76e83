// SPDX-License-Identifier: MIT
#include "session_commands.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// A refusal comes back at once; the limit only guards against a bus that never answers,
// since the kiosk's window does not take input during the call.
constexpr int kCallTimeoutMs = 5000;

QDBusConnection connect(const QString& address) {
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("lumikio-logind ") + address);
}

bool callLogind(const QString& address, const QString& method, const QVariantList& args) {
    QDBusConnection bus = connect(address);
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    call.setArguments(args);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString OwnSessionName() {
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    // "auto": the caller's session, or the user's graphical session when the caller runs
    // outside any session (started by a user service).
    return id.isEmpty() ? QStringLiteral("auto") : id;
}

QStringList FallbackSessionCommand(SessionCommand command) {
    switch (command) {
    case SessionCommand::PowerOff:
        return {QStringLiteral("systemctl"), QStringLiteral("poweroff")};
    case SessionCommand::Reboot:
        return {QStringLiteral("systemctl"), QStringLiteral("reboot")};
    case SessionCommand::LogOff:
        return {QStringLiteral("loginctl"), QStringLiteral("terminate-session"), OwnSessionName()};
    }
    return {};
}

LogindSessionCommandRunner::LogindSessionCommandRunner(QString busAddress, CommandLauncher launcher)
    : m_busAddress(std::move(busAddress)), m_launcher(std::move(launcher)) {
    if (!m_launcher)
        m_launcher = [](const QString& program, const QStringList& args) {
            return QProcess::startDetached(program, args);
        };
}

void LogindSessionCommandRunner::powerOff() {
    run(SessionCommand::PowerOff);
}

void LogindSessionCommandRunner::reboot() {
    run(SessionCommand::Reboot);
}

void LogindSessionCommandRunner::logOff() {
    run(SessionCommand::LogOff);
}

void LogindSessionCommandRunner::run(SessionCommand command) {
    bool done = false;
    switch (command) {
    case SessionCommand::PowerOff:
        // false: never ask the user for a password on an unattended machine.
        done = callLogind(m_busAddress, QStringLiteral("PowerOff"), {false});
        break;
    case SessionCommand::Reboot:
        done = callLogind(m_busAddress, QStringLiteral("Reboot"), {false});
        break;
    case SessionCommand::LogOff:
        done = callLogind(m_busAddress, QStringLiteral("TerminateSession"), {OwnSessionName()});
        break;
    }
    if (done)
        return;
    QStringList line = FallbackSessionCommand(command);
    const QString program = line.takeFirst();
    m_launcher(program, line);
}

} // namespace platform
