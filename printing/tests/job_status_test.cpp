// SPDX-License-Identifier: MIT
#include "printing/job_status.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace job_status;
using platform::JobState;
using platform::PrinterState;

namespace {

// One row of the table: a job and the queue around it, with the status bits expected for that job.
struct Case {
    const char* what;
    // The state alone sets one bit: Pending gives Spooling, Processing gives Printing, Held and
    // Stopped give Paused, Aborted gives Error, Canceled gives Deleted, Completed gives Printed.
    JobState state;
    // Job reasons add bits: document-format-error adds Blocked and processing-to-stop-point adds
    // Deleting.
    QStringList jobReasons;
    PrinterState printer;
    // Printer reasons add bits only to a printing job, except on a stopped printer, where a
    // waiting job is also paused and takes the printer's words. Words ending in -warning add
    // nothing, -report adds nothing except offline-report (Offline), an unknown -error word gives
    // Error, and media-jam counts as UserIntervention even without its suffix.
    QStringList printerReasons;
    // connecting-to-device adds Offline only when this is true; a short connection leaves a
    // printing job at Printing alone.
    bool connectingTooLong;
    // The expected mask, written as the bits joined with |.
    std::uint32_t bits;
};

// Gives gtest the row's description for failure messages instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class StatusBits : public ::testing::TestWithParam<Case> {};

// The job is placed both on its own and as the only job of the snapshot that BitsOf reads.
TEST_P(StatusBits, MapsTheSpoolersWords) {
    const Case& c = GetParam();
    platform::SpoolJob job{1, u"doc"_s, c.state, c.jobReasons};
    platform::SpoolSnapshot queue{
        platform::SpoolSnapshot::Outcome::Read, u"p"_s, c.printer, c.printerReasons, {job}};
    EXPECT_EQ(BitsOf(job, queue, c.connectingTooLong), c.bits) << c.what;
}

// Test names are built from the row's index, because gtest does not accept names with spaces such
// as the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusBits,
    ::testing::Values(
        Case{"pending", JobState::Pending, {}, PrinterState::Idle, {}, false, Spooling},
        Case{"processing",
             JobState::Processing,
             {u"job-printing"_s},
             PrinterState::Processing,
             {},
             false,
             Printing},
        Case{"held",
             JobState::Held,
             {u"job-hold-until-specified"_s},
             PrinterState::Idle,
             {},
             false,
             Paused},
        Case{"stopped job", JobState::Stopped, {}, PrinterState::Idle, {}, false, Paused},
        Case{"aborted",
             JobState::Aborted,
             {u"aborted-by-system"_s},
             PrinterState::Idle,
             {},
             false,
             Error},
        Case{"cancelled while printing",
             JobState::Processing,
             {u"processing-to-stop-point"_s},
             PrinterState::Processing,
             {},
             false,
             Printing | Deleting},
        Case{"canceled", JobState::Canceled, {}, PrinterState::Idle, {}, false, Deleted},
        Case{"completed", JobState::Completed, {}, PrinterState::Idle, {}, false, Printed},
        Case{"paper out while printing",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"media-empty-error"_s},
             false,
             Printing | PaperOut},
        Case{"media needed",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"media-needed"_s},
             false,
             Printing | PaperOut},
        Case{"paper low is only a warning",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"media-low-warning"_s, u"media-empty-warning"_s},
             false,
             Printing},
        Case{"printer reasons touch only the printing job",
             JobState::Pending,
             {},
             PrinterState::Processing,
             {u"media-empty-error"_s},
             false,
             Spooling},
        Case{"stopped printer: every job paused, with the printer's words",
             JobState::Pending,
             {u"printer-stopped"_s},
             PrinterState::Stopped,
             {u"paused"_s, u"media-jam-error"_s},
             false,
             Spooling | Paused | UserIntervention},
        Case{"offline report",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"offline-report"_s},
             false,
             Printing | Offline},
        Case{"connecting a moment",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"connecting-to-device"_s},
             false,
             Printing},
        Case{"connecting too long",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"connecting-to-device"_s},
             true,
             Printing | Offline},
        Case{"door open",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"door-open-error"_s},
             false,
             Printing | UserIntervention},
        Case{"toner out",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"marker-supply-empty-error"_s},
             false,
             Printing | UserIntervention},
        Case{"jam without suffix is an error",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"media-jam"_s},
             false,
             Printing | UserIntervention},
        Case{"unknown error word",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"vendor-thing-error"_s},
             false,
             Printing | Error},
        Case{"unknown informative word",
             JobState::Processing,
             {},
             PrinterState::Processing,
             {u"cups-waiting-for-job-completed"_s, u"vendor-thing-report"_s},
             false,
             Printing},
        Case{"missing filter",
             JobState::Pending,
             {u"document-format-error"_s},
             PrinterState::Idle,
             {},
             false,
             Spooling | Blocked}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Words joins each set bit's word with a trailing underscore in a fixed order, whatever order the
// mask was written in: PaperOut|Spooling gives 用紙切れ before スプール, their order in the full string of
// all twelve.
TEST(StatusWords, PutEachWordInFrontInBitOrder) {
    EXPECT_EQ(Words(0), QString());
    EXPECT_EQ(Words(Printing | Error), u"印刷中_エラー_"_s);
    EXPECT_EQ(Words(PaperOut | Spooling), u"用紙切れ_スプール_"_s);
    EXPECT_EQ(Words(0xFFF), u"再起動中_機器不良_ドライバ不正_削除_完了_用紙切れ_オフライン_印刷中_"
                            u"スプール_削除中_エラー_一時停止_"_s);
    // Only the low twelve bits have words, so 0x1000 gives an empty string.
    EXPECT_EQ(Words(0x1000), QString()) << "bits above the twelve have no word";
}

TEST(StatusWords, ErrorBitsAreTheSixOfTheTable) {
    // Pins the exact six bits counted as errors, so any change to that set fails here.
    EXPECT_EQ(ErrorBits, 0x1u | 0x2u | 0x20u | 0x40u | 0x200u | 0x400u);
}

} // namespace
