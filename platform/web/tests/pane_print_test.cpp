// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using test_support::WaitUntil;

namespace {

// The pane fixture's setup is enough here; these tests need no cupsd.
class PanePrintTest : public webtest::PaneTest {};

// Returns the first five bytes, or an empty array when the file cannot be opened; every PDF file
// begins with "%PDF-".
QByteArray head(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

TEST_F(PanePrintTest, PrintsThePageOnAPrinterAndAsPdf) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body><h1>印刷</h1></body></html>"_s)));

    // PdfFormat sends the output to a file, so print() is checked without a real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(u"printer.pdf"_s));
    EXPECT_TRUE(m_pane->print(&printer));
    EXPECT_EQ(head(printer.outputFileName()), QByteArray("%PDF-"));

    const QString pdf = m_dir.filePath(u"direct.pdf"_s);
    EXPECT_TRUE(m_pane->printToPdf(pdf));
    EXPECT_EQ(head(pdf), QByteArray("%PDF-"));

    // A null printer and an empty file path are both refused.
    EXPECT_FALSE(m_pane->print(nullptr));
    EXPECT_FALSE(m_pane->printToPdf(QString()));
}

// A second request while one runs is refused instead of mixing two jobs.
TEST_F(PanePrintTest, RefusesASecondPrintWhileOneRuns) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body>p</body></html>"_s)));
    // The flag starts true, so the test also fails if the second request never runs.
    bool nested = true;
    // With a zero delay this runs while the outer printToPdf is still working, so it is a second
    // request made during the first.
    QTimer::singleShot(0, m_pane.get(),
                       [&] { nested = m_pane->printToPdf(m_dir.filePath(u"b.pdf"_s)); });
    EXPECT_TRUE(m_pane->printToPdf(m_dir.filePath(u"a.pdf"_s)));
    EXPECT_FALSE(nested);
}

TEST_F(PanePrintTest, PdfDocumentsAreDownloadsUnlessTheViewerIsOn) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body>p</body></html>"_s)));
    const QString pdf = m_dir.filePath(u"doc.pdf"_s);
    ASSERT_TRUE(m_pane->printToPdf(pdf));
    const QString pdfUrl = QUrl::fromLocalFile(pdf).toString();

    EXPECT_FALSE(m_pane->pdfViewerEnabled());
    QSignalSpy download(m_pane.get(), &BrowserPane::FileDownload);
    m_pane->Navigate(pdfUrl);
    // With the viewer off, navigating to the PDF raises FileDownload.
    ASSERT_TRUE(WaitUntil([&] { return download.count() > 0; }));

    m_pane->setPdfViewerEnabled(true);
    EXPECT_TRUE(m_pane->pdfViewerEnabled());
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    m_pane->Navigate(pdfUrl);
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; }));
    EXPECT_EQ(complete.last().at(0).toString(), pdfUrl);
    EXPECT_EQ(m_pane->LocationURL(), pdfUrl);
    // The count is still 1: with the viewer on, the second navigation loads the document and does
    // not download it.
    EXPECT_EQ(download.count(), 1);
}

TEST_F(PanePrintTest, WindowPrintIsReported) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body>p</body></html>"_s)));
    QSignalSpy requested(m_pane.get(), &BrowserPane::PrintRequested);
    // A print call made by the page's own script is reported through PrintRequested.
    m_pane->runJavaScript(u"window.print();"_s);
    ASSERT_TRUE(WaitUntil([&] { return requested.count() > 0; }));
}

} // namespace
