// SPDX-License-Identifier: MIT
// The job monitor on a real cupsd of the test's own.
#include "platform/print/cups_queue.h"
#include "printing/chk_prt_status.h"
#include "tests/support/cups_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test runs the real monitor against the spooler that CupsTest provides, through a CupsQueue.
// Every error line the monitor reports lands in m_log, so a test can check what was logged as well
// as what was returned.
class MonitorOnCups : public test_support::CupsTest {
protected:
    // One look at the queue: the bool is the monitor's result, m_status receives the status words
    // and m_document the job's name.
    bool check() { return m_monitor.CheckPrinterJobs(m_status, m_document); }
    // Checks until the status words are `status`.
    bool waitForStatus(const QString& status) {
        // The spooler changes a job's state on its own time, so the status is polled through
        // PrivateCups::waitFor until it matches, not read once.
        return PrivateCups::waitFor([&] {
            check();
            return m_status == status;
        });
    }

    platform::CupsQueue m_queue;
    QStringList m_log;
    // Members are built in declaration order, so m_queue and m_log exist before the monitor takes
    // the queue and a lambda that appends to m_log.
    JobMonitor m_monitor{m_queue, [this](const QString& line) { m_log.append(line); }};
    QString m_status;
    QString m_document;
};

TEST_F(MonitorOnCups, EmptyQueue) {
    EXPECT_TRUE(check());
    EXPECT_EQ(m_document, QString());
    EXPECT_EQ(m_status, QString());
}

TEST_F(MonitorOnCups, APrintingJobAndItsEnd) {
    cups().setMode("hold");
    // In "hold" mode the job stays printing until release(), so the test can see 印刷中 before the
    // job ends.
    const int id = cups().submit("text", u"案内.htm"_s);
    ASSERT_TRUE(waitForStatus(u"印刷中"_s)) << m_status.toStdString();
    EXPECT_TRUE(check());
    EXPECT_EQ(m_document, u"案内.htm"_s);
    cups().release();
    // An empty document after release means the job has left the queue; output(id) then shows that
    // the submitted bytes reached the printer.
    ASSERT_TRUE(PrivateCups::waitFor([&] { return check() && m_document.isEmpty(); }));
    EXPECT_EQ(cups().output(id), QByteArray("text"));
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(MonitorOnCups, PaperOutIsAnErrorWithThePrintersWords) {
    cups().setMode("media-empty");
    cups().submit("text", u"doc"_s);
    ASSERT_TRUE(waitForStatus(u"用紙切れ_印刷中"_s)) << m_status.toStdString();
    EXPECT_FALSE(check());
    // The log line is the fixed prefix followed by the same status words that the check returned.
    EXPECT_TRUE(m_log.contains(u"印刷エラー        MSG= 用紙切れ_印刷中"_s));
}

TEST_F(MonitorOnCups, AHeldFirstJobMakesTheResultFalse) {
    // The third argument submits this first job held; it sits ahead of the printing second job and
    // turns the result false, while the document named is the second.
    cups().submit("first", u"first"_s, true);
    cups().setMode("hold");
    cups().submit("second", u"second"_s);
    ASSERT_TRUE(waitForStatus(u"印刷中"_s)) << m_status.toStdString();
    EXPECT_FALSE(check()) << "the held job is paused";
    EXPECT_EQ(m_document, u"second"_s);
}

TEST_F(MonitorOnCups, StoppedPrinterPausesTheWaitingJob) {
    // Disabling the printer makes the waiting job report as paused, and a paused job makes the
    // check false.
    QProcess::execute(u"cupsdisable"_s, {u"-r"_s, u"out of paper"_s, u"lumikio-test"_s});
    cups().submit("text", u"doc"_s);
    ASSERT_TRUE(waitForStatus(u"スプール_一時停止"_s)) << m_status.toStdString();
    EXPECT_FALSE(check());
}

TEST_F(MonitorOnCups, LongNamesAreCut) {
    const QString name = QString(200, u'n');
    cups().submit("text", name, true);
    check();
    // A 200-character name comes back cut to its first 64 characters.
    EXPECT_EQ(m_document, QString(64, u'n'));
}

TEST_F(MonitorOnCups, AJobWhoseNameIsWithheldIsStillPresent) {
    // The spooler withholds the names of other users' jobs from us.
    cups().submitAs("someone-else", "text", u"secret"_s, true);
    ASSERT_TRUE(PrivateCups::waitFor([&] {
        check();
        return !m_document.isEmpty();
    }));
    EXPECT_NE(m_document, u"secret"_s);
    // The document must not be empty, so the job still counts as present; a blank name passes only
    // at the full 64 characters.
    EXPECT_FALSE(m_document.trimmed().isEmpty() && m_document.size() != 64);
}

} // namespace
