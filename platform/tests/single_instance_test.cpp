// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {
QString uniqueName() {
    return QStringLiteral("lumikio-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// flock is per open file description, so a second instance is modelled by a child process.
bool secondProcessIsFirst(const QString& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        platform::SingleInstance other(name);
        _exit(other.isFirst() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST(SingleInstance, SecondInstanceIsRefusedWhileTheFirstLives) {
    const QString name = uniqueName();
    {
        platform::SingleInstance first(name);
        ASSERT_TRUE(first.isFirst());
        EXPECT_FALSE(secondProcessIsFirst(name));
    }
    EXPECT_TRUE(secondProcessIsFirst(name)); // released with the first
}
