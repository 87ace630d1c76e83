// SPDX-License-Identifier: MIT
#include "platform/termination_signals.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignals, SigtermArrivesOnTheEventLoopInsteadOfEndingTheProcess) {
    platform::TerminationSignals watcher;
    QList<int> received;
    QObject::connect(&watcher, &platform::TerminationSignals::terminationRequested, &watcher,
                     [&](int number) { received.append(number); });
    // raise runs the handler before returning, so both bytes are already in the pipe here.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(received.isEmpty()) << "nothing runs inside the signal handler";

    QElapsedTimer clock;
    clock.start();
    // Runs the event loop in 10 ms slices until both arrive, for up to 20 s.
    while (received.size() < 2 && clock.elapsed() < 20000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The pipe keeps the order in which the signals were raised.
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP}));
}
