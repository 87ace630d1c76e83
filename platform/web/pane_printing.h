// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace platform {

class BrowserPane;

namespace detail {

// The print dialogs of one browser pane: page setup, print preview and print, each modal
// to its owner only, on the default printer, whose page layout the page setup keeps for
// the print that follows.
class PanePrinting : public QObject {
    Q_OBJECT
public:
    explicit PanePrinting(BrowserPane& pane);
    ~PanePrinting() override;

    bool pageSetup(QWidget* owner);
    bool printPreview(QWidget* owner);
    void print(QWidget* owner);
    void closeDialogs();
    bool dialogOpen() const;
    int printsSent() const { return m_printsSent; }

private:
    QPrinter& printer();
    // Shows the dialog modal to its owner and waits, letting events run, until it is
    // closed; true when it was accepted.
    bool waitFor(QDialog* dialog);
    void track(QDialog* dialog);

    BrowserPane& m_pane;
    std::unique_ptr<QPrinter> m_printer;
    QList<QPointer<QDialog>> m_dialogs;
    int m_printsSent = 0;
};

} // namespace detail
} // namespace platform
