// SPDX-License-Identifier: MIT
#include "printing/chk_prt_status.h"
#include "printing/tests/fake_print_queue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::JobState;
using platform::PrinterState;
using Outcome = platform::SpoolSnapshot::Outcome;

namespace {

// The fake queue answers with whatever snapshot the test sets. m_status and m_document start as
// "old", so each test also shows that a check overwrites them, even with an empty string.
class CheckPrinterJobsTest : public ::testing::Test {
protected:
    bool check() { return m_monitor.CheckPrinterJobs(m_status, m_document); }
    // Replaces the whole job list; the fake cuts it to the monitor's maximum on each read.
    void jobs(QList<platform::SpoolJob> list) { m_queue.snapshot.jobs = std::move(list); }

    FakePrintQueue m_queue;
    QStringList m_log;
    JobMonitor m_monitor{m_queue, [this](const QString& line) { m_log.append(line); }};
    QString m_status = u"old"_s;
    QString m_document = u"old"_s;
};

TEST_F(CheckPrinterJobsTest, EmptyQueue) {
    EXPECT_TRUE(check());
    EXPECT_EQ(m_status, QString());
    EXPECT_EQ(m_document, QString());
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CheckPrinterJobsTest, OnePrintingJob) {
    jobs({{7, u"page.htm"_s, JobState::Processing, {}}});
    EXPECT_TRUE(check());
    EXPECT_EQ(m_status, u"印刷中"_s);
    EXPECT_EQ(m_document, u"page.htm"_s);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CheckPrinterJobsTest, PaperOutWhileSpoolingIsLogged) {
    // A job reason reported on a pending job adds PaperOut to Spooling; the joined words become
    // the status and are logged after the fixed prefix.
    jobs({{7, u"page"_s, JobState::Pending, {u"media-empty-error"_s}}});
    EXPECT_FALSE(check());
    EXPECT_EQ(m_status, u"用紙切れ_スプール"_s);
    EXPECT_EQ(m_log, QStringList{u"印刷エラー        MSG= 用紙切れ_スプール"_s});
}

TEST_F(CheckPrinterJobsTest, AnErrorInAnEarlierJobMakesTheResultFalse) {
    // The aborted first job is enough to make the result false and write a log line, yet the
    // status, the document and even the logged words come from the last job.
    jobs({{1, u"a"_s, JobState::Aborted, {}}, {2, u"b"_s, JobState::Processing, {}}});
    EXPECT_FALSE(check());
    EXPECT_EQ(m_status, u"印刷中"_s) << "only the last job's words remain";
    EXPECT_EQ(m_document, u"b"_s);
    EXPECT_EQ(m_log, QStringList{u"印刷エラー        MSG= 印刷中"_s});
}

TEST_F(CheckPrinterJobsTest, EmptyNameStillMeansAJobIsThere) {
    // A job with no name still yields a 64-character document beginning with NUL, which is not an
    // empty string, so a caller waiting for an empty document keeps waiting.
    jobs({{1, QString(), JobState::Pending, {}}});
    EXPECT_TRUE(check());
    ASSERT_EQ(m_document.size(), 64);
    EXPECT_EQ(m_document.at(0), QChar(u'\0'));
}

TEST_F(CheckPrinterJobsTest, NamesAreCutTo64Characters) {
    const QString name = QString(150, u'あ') + QString(50, u'x');
    jobs({{1, name, JobState::Pending, {}}});
    check();
    EXPECT_EQ(m_document, name.left(64));
    EXPECT_EQ(JobMonitor::DocumentText(QString(64, u'y')), QString(64, u'y'));
    // DocumentText keeps at most 64 characters and stops at the first NUL: "a", NUL, "b" gives
    // "a".
    EXPECT_EQ(JobMonitor::DocumentText(u"a"_s + QChar(u'\0') + u"b"_s), u"a"_s);
}

TEST_F(CheckPrinterJobsTest, NoDefaultPrinterLooksLikeAJobWithoutLogging) {
    // With no default printer the check succeeds with a single space as document, non-empty like a
    // present job, and logs nothing.
    m_queue.snapshot.outcome = Outcome::NoDefaultPrinter;
    EXPECT_TRUE(check());
    EXPECT_EQ(m_document, u" "_s);
    EXPECT_EQ(m_status, QString());
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CheckPrinterJobsTest, UnreadableSpoolerCountsAsAnEmptyQueue) {
    m_queue.snapshot.outcome = Outcome::Unreadable;
    // When the spooler cannot be read, the scripted jobs, even an aborted one, are ignored and the
    // queue counts as empty.
    jobs({{1, u"ignored"_s, JobState::Aborted, {}}});
    EXPECT_TRUE(check());
    EXPECT_EQ(m_document, QString());
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CheckPrinterJobsTest, AtMost99JobsAreRead) {
    QList<platform::SpoolJob> many;
    for (int i = 1; i <= 120; ++i)
        many.append({i, QString::number(i), JobState::Pending, {}});
    jobs(many);
    check();
    // Of 120 jobs only the first 99 are read; the document is the name of the last job read, "99".
    EXPECT_EQ(m_document, u"99"_s);
}

} // namespace
