// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Command line of the caption client, telop-send, kept apart from its socket so that every
// option and error can be checked without a server.
namespace telop {

struct SendRequest {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 660;
    int timeoutMs = 5000;
    QByteArray block;           // parameter lines in CP932, sent first when not empty
    QList<QByteArray> commands; // command words, each sent alone and answered
};

struct SendArguments {
    enum Status { Ok, Help, Bad } status = Bad;
    SendRequest request;
    QString error; // for Bad: what is wrong, in one line
};

// `args` without the program name; `defaultPort` from the environment. A raw block file
// ("-" for standard input) is read by `readFile`, which returns nullopt-like empty + false.
using FileReader = bool (*)(const QString& path, QByteArray& contents);
SendArguments ParseSendArguments(const QStringList& args, quint16 defaultPort, FileReader readFile);

QString SendUsage();

} // namespace telop
