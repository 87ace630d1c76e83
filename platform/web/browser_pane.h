// SPDX-License-Identifier: MIT
#pragma once
#include "platform/web/page_click.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QPageLayout;
class QPrinter;
class QWebEngineView;

namespace platform {

namespace detail {
class KioskPage;
class PanePrinting;
} // namespace detail

// One browser pane of the kiosk: a web view whose navigations, new windows, close requests,
// errors, downloads and page clicks come out as the events below, so that the kiosk decides
// every one of them.
//
// Events carrying a `bool* cancel` must be connected with Qt::DirectConnection: the flag is
// read as soon as the handler returns (and points at a stack variable). Leaving it false lets
// the thing happen; setting it stops it.
class BrowserPane : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPane(QWidget* parent = nullptr);
    ~BrowserPane() override;

    // Raises BeforeNavigate2 with url exactly as given (page commands such as "event:MENULEFT"
    // and pseudo-addresses such as "HTTP://SHUTDOWN" included), then loads it unless the
    // handler cancelled. Loads only http, https, file, about, data and blob addresses; plain
    // paths are taken as local files. Returns false when the address could not be loaded at
    // all (unknown scheme, unreadable text); a cancel by the handler counts as handled (true).
    // Called from inside one of this pane's own event handlers, the whole call runs on the
    // next turn of the event loop and returns true.
    bool Navigate(const QString& url);
    // False when there is no page to go to (nothing happens then).
    bool GoBack();
    bool GoForward();
    void Stop();
    // Reloads the current page; BeforeNavigate2 is raised for it like for any navigation.
    void Refresh();
    // Text size step 0..4 (smallest to largest, 2 is normal); false for any other step. The
    // size holds for every page shown afterwards.
    bool ExecZoom(int step);
    double zoomFactor() const;
    // The address of the page shown; empty before the first load.
    QString LocationURL() const;
    bool canGoBack() const;
    bool canGoForward() const;

    // Starts a new visit in every pane of the program: each gets a fresh page on a fresh
    // off-the-record profile, so nothing of the previous visitor is left (cookies, cache,
    // local and session storage, IndexedDB, service workers, HTTP logins, visited links,
    // the panes' history). The panes are blank afterwards; text size, context menu and PDF
    // settings stay. A load under way ends with its DownloadComplete.
    static void ForgetVisitor();

    // While BeforeNavigate2 runs: the page that asked for the navigation. Nothing when the
    // kiosk asked through Navigate(); for the main frame's navigations the page shown then
    // (the page whose link or script it is); empty for a frame's own navigation, whose
    // document the engine does not name.
    std::optional<QString> navigationRequester() const;

    // New windows of this pane's pages (target=_blank, window.open) are given to hidden,
    // whose BeforeNavigate2 then sees their first navigation. Without a catcher (nullptr)
    // new windows are refused.
    void setNewWindowCatcher(BrowserPane* hidden);

    // The engine's own context menu; off unless the kiosk allows it.
    void setContextMenuAllowed(bool allowed);
    bool contextMenuAllowed() const;

    // PDF documents shown in the pane by the engine's own viewer (it needs the engine's plugin
    // support). Off by default: a PDF address then arrives as a FileDownload.
    void setPdfViewerEnabled(bool enabled);
    bool pdfViewerEnabled() const;

    // The widget that receives the pane's keyboard and mouse input (for key delivery), or
    // nullptr before the engine has created it. The engine replaces it from time to time
    // (inputWidgetChanged); filters given to addInputEventFilter stay installed on whichever
    // widget is current.
    QWidget* inputWidget() const;
    void addInputEventFilter(QObject* filter);
    void removeInputEventFilter(QObject* filter);

    // Runs script in the page's own world; callback (optional) gets its result.
    void runJavaScript(const QString& script,
                       const std::function<void(const QVariant&)>& callback = {});

    // Moves the page so that its focused element lies between the pane's rows top and bottom
    // (pixels of the pane): scrolls the document as far as it goes and shifts the whole
    // document for the rest. A second call first takes the previous shift back. done
    // (optional) gets the element's rectangle afterwards, in pane pixels, or an empty
    // rectangle when nothing in the page has the focus.
    void keepFocusedElementWithin(int top, int bottom, const std::function<void(QRect)>& done = {});
    // Takes the shift of keepFocusedElementWithin back; the scroll position stays.
    void releaseFocusedElementShift();

    // Prints the page shown on printer, or writes it as a PDF file. Both wait, letting events
    // run, until the engine has finished, and return whether it succeeded; false at once while
    // another print of this pane runs.
    bool print(QPrinter* printer);
    bool printToPdf(const QString& filePath);
    // The page as a PDF document laid out for layout (text stays text); waits like print.
    // Empty when it failed.
    QByteArray pdfOfPage(const QPageLayout& layout);
    // True while print, printToPdf or pdfOfPage runs.
    bool printing() const { return m_printing; }

    // The print commands a visitor's print button runs, on the default printer. Each dialog
    // is modal to owner only, and every wait lets events run.
    // Page setup (dialog "ページ設定"); returns when it has closed, true when confirmed. The
    // layout chosen holds for the preview that follows.
    bool ExecPageSetup(QWidget* owner);
    // Print preview (dialog "印刷プレビュー", its print button the default); returns when it
    // has closed, true when the page was printed.
    bool ExecPrintPreview(QWidget* owner);
    // Print (dialog "印刷"): returns at once; the dialog shows up afterwards and prints the
    // page when confirmed. This is how a PDF document shown by the viewer is printed.
    void ExecPrint(QWidget* owner);
    // Closes the pane's print dialogs that are still open, as cancelled; a waiting
    // ExecPageSetup or ExecPrintPreview returns.
    void ClosePrintDialogs();
    // Set (true) on the windows of the print dialogs above.
    static constexpr const char* PrintDialogProperty = "lumikioPrintDialog";
    bool printDialogOpen() const;
    // How many times these dialogs have handed the page or document to the spooler: a job
    // can leave the queue before anyone has seen it there.
    int PrintsSent() const;

signals:
    // Before every navigation of the pane: Navigate(), links, scripts, form posts, redirects,
    // history moves (GoBack/GoForward, history.back()), reloads, and navigations in frames.
    // The engine lower-cases the scheme of page-made addresses; the rest keeps its case.
    // Direct connection only.
    void BeforeNavigate2(const QString& url, bool* cancel);
    // A page asks for a new window; cancel refuses it. Direct connection only.
    void NewWindow2(bool* cancel);
    // A main-frame address could not be loaded: code is the HTTP status (400 and above) or
    // the engine's negative network error (-2 when the page's process died, with the address
    // that was shown). Never raised for loads that were cancelled or
    // stopped. The engine's own error page is off either way; cancel also withholds the
    // DocumentComplete of an HTTP error document. Direct connection only.
    void NavigateError(const QString& url, int code, bool* cancel);
    // A document finished loading: the main page, and also each frame (before the page).
    void DocumentComplete(const QString& url);
    // Bracket every load that was let through; always paired.
    void DownloadBegin();
    void DownloadComplete();
    // Progress of the current load (maximum is 100); only between DownloadBegin and
    // DownloadComplete.
    void ProgressChange(int progress, int maximum);
    // The status text: the address under the pointer, empty when it leaves a link.
    void StatusTextChange(const QString& text);
    // command 1: going forward possible; 2: going back possible. Raised on change only.
    void CommandStateChange(int command, bool enabled);
    // A page called window.close(). Not cancelled, the pane hides itself like a closed window.
    // Direct connection only.
    void WindowClosing(bool* cancel);
    // A click anywhere in a page of the pane (any frame), seen before the page's handlers.
    void DocumentClick(const platform::PageClick& click);
    void DocumentWheel();
    // At most one every 250 ms while the pointer moves over a page.
    void DocumentMouseMove();
    // A navigation that BeforeNavigate2 let through brings no DownloadBegin/DownloadComplete
    // of the page: a frame's load, an address the pane never loads (mailto:, tel:, unknown
    // schemes) or one the engine ended before it began.
    void NavigationWithoutLoad();
    // A page offered a file to download; it was refused and nothing was written.
    void FileDownload(const QString& url);
    void inputWidgetChanged(QWidget* widget);
    // A page called window.print(); nothing is printed unless the kiosk does it.
    void PrintRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachPage();
    void replacePage();
    void trackInputWidget();
    bool waitForPrint(const std::function<void()>& start);
    detail::PanePrinting& printDialogs();

    QWebEngineView* m_view = nullptr;
    detail::KioskPage* m_page = nullptr;
    QPointer<BrowserPane> m_catcher;
    detail::PanePrinting* m_printDialogs = nullptr;
    double m_zoom = 1.0;
    bool m_pdfViewer = false;
    bool m_printing = false;
    QPointer<QWidget> m_inputWidget;
    QList<QPointer<QObject>> m_inputFilters;
};

} // namespace platform
