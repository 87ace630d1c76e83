// SPDX-License-Identifier: MIT
#include "platform/web/pane_printing.h"

#include "platform/print/print_job.h"
#include "platform/web/browser_pane.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace platform::detail {

namespace {

// Prints the page on the printer's destination. The engine's own printing draws each page
// as a picture; the spooler gets the page as a PDF document instead, so text stays text
// (and stays searchable and sharp on any printer). Only without a destination does the
// picture path remain. True when the page went out.
bool PrintPage(BrowserPane& pane, QPrinter& printer) {
    if (!printer.printerName().isEmpty()) {
        const QByteArray pdf = pane.pdfOfPage(printer.pageLayout());
        QString title = QUrl(pane.LocationURL()).fileName();
        if (title.isEmpty())
            title = pane.LocationURL();
        if (!pdf.isEmpty() &&
            platform::SubmitDocument(printer.printerName(), title, pdf,
                                     QStringLiteral("application/pdf"), printer.copyCount()) > 0)
            return true;
    }
    return pane.print(&printer);
}

// The preview: the page as it will print, and a print button that is the default, so the
// Enter key prints it.
class PreviewDialog : public QDialog {
public:
    PreviewDialog(BrowserPane& pane, QPrinter& printer, QWidget* owner)
        : QDialog(owner), m_pane(pane), m_printer(printer) {
        setWindowTitle(QStringLiteral("印刷プレビュー"));
        auto* preview = new QPrintPreviewWidget(&printer, this);
        preview->setZoomMode(QPrintPreviewWidget::FitInView);
        connect(preview, &QPrintPreviewWidget::paintRequested, this, [&pane](QPrinter* target) {
            if (!pane.print(target)) {
                // Nothing to show is better than a preview that never appears.
                QPainter painter;
                if (painter.begin(target))
                    painter.end();
            }
        });
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* print =
            buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
        print->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // The helper presses Enter again while the dialog stays: one print all the same.
            if (m_printAsked)
                return;
            m_printAsked = true;
            printWhenFree();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(preview);
        layout->addWidget(buttons);
        resize(640, 560);
        // The preview draws the page when it is first shown, waiting for the engine. Shown
        // with the dialog, that wait would run in the middle of the dialog's own showing,
        // before its buttons are there to take a key; so it comes on the next turn.
        preview->hide();
        m_preview = preview;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        QTimer::singleShot(0, m_preview, &QWidget::show);
    }

private:
    // Confirmed while the preview is still being drawn: the page is drawn once more, now on
    // the printer itself, as soon as the engine is free. This returns to the event loop in
    // between (no wait of its own), so the drawing under way can finish.
    void printWhenFree() {
        if (m_pane.printing()) {
            QTimer::singleShot(20, this, &PreviewDialog::printWhenFree);
            return;
        }
        // The print waits for the engine with events running: the dialog may be gone after.
        const QPointer<PreviewDialog> self(this);
        const bool printed = PrintPage(m_pane, m_printer);
        if (!self)
            return;
        if (printed)
            accept();
        else
            reject();
    }

    BrowserPane& m_pane;
    QPrinter& m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    bool m_printAsked = false;
};

bool isPdfAddress(const QUrl& url) {
    return url.path().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// The document's own bytes: the viewer's page prints as a picture of the viewer, while the
// spooler prints a PDF file as it is, text and all.
QByteArray fetchDocument(const QUrl& url) {
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return {};
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(20000);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray data =
        reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return data;
}

} // namespace

PanePrinting::PanePrinting(BrowserPane& pane) : QObject(&pane), m_pane(pane) {}

PanePrinting::~PanePrinting() {
    closeDialogs();
}

QPrinter& PanePrinting::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void PanePrinting::track(QDialog* dialog) {
    // The kiosk's keyboard block lets keys through to these dialogs: the print helper
    // confirms them with the Enter key.
    dialog->setProperty(BrowserPane::PrintDialogProperty, true);
    m_dialogs.removeAll(nullptr);
    m_dialogs.append(dialog);
}

bool PanePrinting::waitFor(QDialog* dialog) {
    track(dialog);
    QPointer<QDialog> guard(dialog);
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->open(); // modal to its owner window only
    loop.exec();
    const bool accepted = guard && guard->result() == QDialog::Accepted;
    if (guard)
        guard->deleteLater();
    return accepted;
}

bool PanePrinting::pageSetup(QWidget* owner) {
    // A fresh printer: the default destination may have changed since the last print.
    m_printer.reset();
    auto* dialog = new QPageSetupDialog(&printer(), owner);
    dialog->setWindowTitle(QStringLiteral("ページ設定"));
    return waitFor(dialog);
}

bool PanePrinting::printPreview(QWidget* owner) {
    const bool printed = waitFor(new PreviewDialog(m_pane, printer(), owner));
    if (printed)
        ++m_printsSent;
    return printed;
}

void PanePrinting::print(QWidget* owner) {
    m_printer.reset();
    auto* dialog = new QPrintDialog(&printer(), owner);
    dialog->setWindowTitle(QStringLiteral("印刷"));
    // Printing to a file would open a file chooser: a way out of the kiosk.
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    track(dialog);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            return;
        const QUrl url(m_pane.LocationURL());
        if (isPdfAddress(url)) {
            const QByteArray data = fetchDocument(url);
            if (!data.isEmpty() &&
                platform::SubmitDocument(printer().printerName(), QFileInfo(url.path()).fileName(),
                                         data, QStringLiteral("application/pdf"),
                                         printer().copyCount()) > 0) {
                ++m_printsSent;
                return;
            }
        }
        if (PrintPage(m_pane, printer()))
            ++m_printsSent;
    });
    // The command returns at once; the dialog shows up on the next turn of the event loop.
    QTimer::singleShot(0, dialog, &QDialog::open);
}

void PanePrinting::closeDialogs() {
    const auto dialogs = m_dialogs;
    m_dialogs.clear();
    for (const QPointer<QDialog>& dialog : dialogs) {
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}

bool PanePrinting::dialogOpen() const {
    for (const QPointer<QDialog>& dialog : m_dialogs) {
        if (dialog && dialog->isVisible())
            return true;
    }
    return false;
}

} // namespace platform::detail
