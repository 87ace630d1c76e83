// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// What Kestrup was started for: "<verb>[,<seconds>]".
namespace kestrup {

struct Task {
    bool valid = false;
    QString verb;
    QString caption; // the dialog it confirms
    int seconds = 0; // how long it looks for the dialog before it gives up
};

// Without seconds, or with 0, the helper still gives up after this many.
constexpr int DefaultSeconds = 60;

Task Parse(const QString& argument);

} // namespace kestrup
