// SPDX-License-Identifier: MIT
// The default queue of a real cupsd (the test's own) as the kiosk reads it.
#include "platform/print/cups_queue.h"
#include "tests/support/cups_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::CupsQueue;
using platform::JobState;
using platform::SpoolSnapshot;

namespace {

class CupsQueueTest : public test_support::CupsTest {
protected:
    // Each test gets a fresh queue on the default server, so it starts without a kept connection
    // or a back-off.
    CupsQueue m_queue;
};

TEST_F(CupsQueueTest, EmptyDefaultQueue) {
    const SpoolSnapshot s = m_queue.read(99);
    EXPECT_EQ(s.outcome, SpoolSnapshot::Outcome::Read);
    EXPECT_EQ(s.printer, u"lumikio-test"_s);
    EXPECT_EQ(s.printerState, platform::PrinterState::Idle);
    EXPECT_TRUE(s.printerReasons.isEmpty());
    EXPECT_TRUE(s.jobs.isEmpty());
}

TEST_F(CupsQueueTest, HeldJobsInOrderWithNamesAndReasons) {
    // Both jobs are expected to be held, so they stay queued in submission order; the non-ASCII
    // title checks that names come back as UTF-8.
    const int first = cups().submit("one", u"最初の文書"_s, true);
    const int second = cups().submit("two", u"second"_s, true);
    ASSERT_GT(first, 0);
    const SpoolSnapshot s = m_queue.read(99);
    ASSERT_EQ(s.jobs.size(), 2);
    EXPECT_EQ(s.jobs[0].id, first);
    EXPECT_EQ(s.jobs[0].name, u"最初の文書"_s);
    EXPECT_EQ(s.jobs[0].state, JobState::Held);
    EXPECT_TRUE(s.jobs[0].reasons.contains(u"job-hold-until-specified"_s))
        << s.jobs[0].reasons.join(u' ').toStdString();
    EXPECT_EQ(s.jobs[1].id, second);
    // With maxJobs of 1 only the first job is returned.
    EXPECT_EQ(m_queue.read(1).jobs.size(), 1) << "the job count is bounded";
}

TEST_F(CupsQueueTest, PaperOutShowsOnThePrinterWhileTheJobPrints) {
    cups().setMode("media-empty");
    const int id = cups().submit("page", u"doc"_s);
    // The printer's reason appears only after the job has started, so the test polls for it before
    // checking states.
    ASSERT_TRUE(PrivateCups::waitFor(
        [&] { return m_queue.read(99).printerReasons.contains(u"media-empty-error"_s); }));
    const SpoolSnapshot s = m_queue.read(99);
    ASSERT_EQ(s.jobs.size(), 1);
    EXPECT_EQ(s.jobs[0].state, JobState::Processing);
    EXPECT_EQ(s.printerState, platform::PrinterState::Processing);
    cups().release();
    // Once released, the job completes and drops out of the not-completed list.
    ASSERT_TRUE(PrivateCups::waitFor([&] { return m_queue.read(99).jobs.isEmpty(); }));
    EXPECT_EQ(cups().output(id), QByteArray("page"));
}

TEST_F(CupsQueueTest, NoDefaultPrinterIsToldApart) {
    // Pointing PRINTER at a missing destination makes the default lookup find nothing while the
    // spooler still answers.
    qputenv("PRINTER", "no-such-printer");
    const SpoolSnapshot s = m_queue.read(99);
    qunsetenv("PRINTER");
    EXPECT_EQ(s.outcome, SpoolSnapshot::Outcome::NoDefaultPrinter);
    // The NoDefaultPrinter answer kept the connection and started no back-off, so the next read
    // succeeds at once.
    EXPECT_EQ(m_queue.read(99).outcome, SpoolSnapshot::Outcome::Read);
}

} // namespace

// No server at all: unreadable, every time it is asked.
TEST(CupsQueueWithoutServer, MissingServerIsUnreadable) {
    CupsQueue queue(u"/nonexistent/cups.sock"_s);
    // Reads after the first fall inside the RetryAfterMs window and return without trying to
    // connect.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(queue.read(99).outcome, SpoolSnapshot::Outcome::Unreadable);
}
