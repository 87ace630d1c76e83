// SPDX-License-Identifier: MIT
#include "platform/web/browser_pane.h"

#include "platform/web/kiosk_context_menu.h"
#include "platform/web/kiosk_page.h"
#include "platform/web/kiosk_profile.h"
#include "platform/web/page_bridge.h"
#include "platform/web/pane_printing.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPageLayout>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform {

using detail::KioskPage;

namespace {
// Every pane of the program, for ForgetVisitor.
QList<BrowserPane*>& allPanes() {
    static QList<BrowserPane*> panes;
    return panes;
}
} // namespace

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent) {
    allPanes().append(this);
    m_view = new QWebEngineView(this);
    // Set before anything asks the view for its page, so no default page is ever created.
    m_page = new KioskPage(m_view);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* menu = detail::createKioskContextMenu(m_view)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_view->mapToGlobal(pos));
        }
    });
    setFocusProxy(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    attachPage();
    connect(m_view, &QWebEngineView::printRequested, this, &BrowserPane::PrintRequested);

    // The engine draws through OpenGL where the platform has it. A window created for plain
    // drawing is destroyed and created again when the engine's first picture arrives, and
    // whatever other programs sent the old window meanwhile (a close request, say) is lost. A
    // hidden OpenGL child makes the window that holds the pane an OpenGL window from its
    // creation. (The engine's shared context tells whether OpenGL works here at all.)
    if (const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        shared && shared->isValid()) {
        auto* openGlWindowHint = new QOpenGLWidget(this);
        openGlWindowHint->setObjectName(QStringLiteral("openGlWindowHint"));
        openGlWindowHint->hide();
    }

    // The engine creates the input widget on the first load and may swap it later.
    m_view->installEventFilter(this);
}

BrowserPane::~BrowserPane() {
    allPanes().removeAll(this);
}

void BrowserPane::attachPage() {
    connect(m_page, &KioskPage::beforeNavigate, this, &BrowserPane::BeforeNavigate2,
            Qt::DirectConnection);
    connect(m_page, &KioskPage::newWindow, this, &BrowserPane::NewWindow2, Qt::DirectConnection);
    connect(m_page, &KioskPage::navigateError, this, &BrowserPane::NavigateError,
            Qt::DirectConnection);
    connect(m_page, &KioskPage::documentComplete, this, &BrowserPane::DocumentComplete);
    connect(m_page, &KioskPage::downloadBegin, this, &BrowserPane::DownloadBegin);
    connect(m_page, &KioskPage::downloadComplete, this, &BrowserPane::DownloadComplete);
    connect(m_page, &KioskPage::progressChange, this, &BrowserPane::ProgressChange);
    connect(m_page, &KioskPage::commandStateChange, this, &BrowserPane::CommandStateChange);
    connect(m_page, &KioskPage::documentClick, this, &BrowserPane::DocumentClick);
    connect(m_page, &KioskPage::documentWheel, this, &BrowserPane::DocumentWheel);
    connect(m_page, &KioskPage::documentMouseMove, this, &BrowserPane::DocumentMouseMove);
    connect(m_page, &KioskPage::fileDownload, this, &BrowserPane::FileDownload);
    connect(m_page, &KioskPage::navigationWithoutLoad, this, &BrowserPane::NavigationWithoutLoad);
    connect(m_page, &QWebEnginePage::linkHovered, this, &BrowserPane::StatusTextChange);
    connect(
        m_page, &KioskPage::windowClosing, this,
        [this](bool* cancel) {
            emit WindowClosing(cancel);
            if (!*cancel)
                hide();
        },
        Qt::DirectConnection);

    // The engine keeps the zoom per site; the kiosk's text size is meant for every page.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo&) {
        if (!qFuzzyCompare(m_page->zoomFactor(), m_zoom))
            m_page->setZoomFactor(m_zoom);
        trackInputWidget();
    });
}

void BrowserPane::ForgetVisitor() {
    const QList<BrowserPane*> panes = allPanes();
    for (BrowserPane* pane : panes)
        pane->m_page->abandon();
    QWebEngineProfile* retired = detail::renewKioskProfile();
    for (BrowserPane* pane : panes)
        pane->replacePage();
    for (BrowserPane* pane : panes)
        pane->m_page->setCatcher(pane->m_catcher ? pane->m_catcher->m_page : nullptr);
    // After the old pages, which were handed to deleteLater first: the event loop deletes in
    // that order, and a profile must outlive its pages.
    if (retired)
        retired->deleteLater();
}

void BrowserPane::replacePage() {
    KioskPage* old = m_page;
    const bool couldGoBack = canGoBack(), couldGoForward = canGoForward();
    old->disconnect(this);
    m_page = new KioskPage(m_view);
    attachPage();
    m_view->setPage(m_page);
    old->deleteLater();
    m_page->setZoomFactor(m_zoom);
    setPdfViewerEnabled(m_pdfViewer);
    // The new page starts without history; the buttons that depend on it must hear so.
    if (couldGoForward)
        emit CommandStateChange(1, false);
    if (couldGoBack)
        emit CommandStateChange(2, false);
}

bool BrowserPane::Navigate(const QString& url) {
    return m_page->navigateTo(url);
}
std::optional<QString> BrowserPane::navigationRequester() const {
    return m_page->navigationRequester();
}
bool BrowserPane::GoBack() {
    return m_page->goBack();
}
bool BrowserPane::GoForward() {
    return m_page->goForward();
}
void BrowserPane::Stop() {
    m_page->stopLoading();
}
void BrowserPane::Refresh() {
    m_page->reload();
}

bool BrowserPane::ExecZoom(int step) {
    const auto factor = bridge::zoomFactorForStep(step);
    if (!factor)
        return false;
    m_zoom = *factor;
    m_page->setZoomFactor(m_zoom);
    return true;
}

double BrowserPane::zoomFactor() const {
    return m_page->zoomFactor();
}

QString BrowserPane::LocationURL() const {
    return m_page->url().toString();
}

bool BrowserPane::canGoBack() const {
    return m_page->history()->canGoBack();
}
bool BrowserPane::canGoForward() const {
    return m_page->history()->canGoForward();
}

void BrowserPane::setNewWindowCatcher(BrowserPane* hidden) {
    m_catcher = hidden;
    m_page->setCatcher(hidden ? hidden->m_page : nullptr);
}

void BrowserPane::setContextMenuAllowed(bool allowed) {
    // The kiosk's own menu (kiosk_context_menu.h) rather than the engine's full one.
    m_view->setContextMenuPolicy(allowed ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

bool BrowserPane::contextMenuAllowed() const {
    return m_view->contextMenuPolicy() != Qt::NoContextMenu;
}

void BrowserPane::setPdfViewerEnabled(bool enabled) {
    m_pdfViewer = enabled;
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, enabled);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, enabled);
}

bool BrowserPane::pdfViewerEnabled() const {
    const QWebEngineSettings* settings = m_page->settings();
    return settings->testAttribute(QWebEngineSettings::PluginsEnabled) &&
           settings->testAttribute(QWebEngineSettings::PdfViewerEnabled);
}

QWidget* BrowserPane::inputWidget() const {
    return m_view->focusProxy();
}

void BrowserPane::addInputEventFilter(QObject* filter) {
    if (!filter || m_inputFilters.contains(filter))
        return;
    m_inputFilters.append(filter);
    if (m_inputWidget)
        m_inputWidget->installEventFilter(filter);
    trackInputWidget();
}

void BrowserPane::removeInputEventFilter(QObject* filter) {
    m_inputFilters.removeAll(filter);
    if (m_inputWidget && filter)
        m_inputWidget->removeEventFilter(filter);
}

void BrowserPane::runJavaScript(const QString& script,
                                const std::function<void(const QVariant&)>& callback) {
    if (callback)
        m_page->runJavaScript(script, callback);
    else
        m_page->runJavaScript(script);
}

namespace {

// Runs in the kiosk's own script world, so a page cannot see or disturb it. Called with the
// band's top and bottom (CSS pixels of the viewport), or with nulls to take the shift back.
// Answers the focused element's rectangle afterwards, or null when nothing has the focus.
const char keepFocusedWithinScript[] = R"JS((function (top, bottom) {
    const root = document.documentElement;
    const state = window.__kioskKeep || (window.__kioskKeep = { shift: 0, transform: '' });
    if (state.shift) {
        root.style.transform = state.transform;
        state.shift = 0;
    }
    if (top === null)
        return null;
    let el = document.activeElement;
    while (el && el.shadowRoot && el.shadowRoot.activeElement)
        el = el.shadowRoot.activeElement;
    if (!el || el === document.body || el === root)
        return null;
    const rect = () => {
        const r = el.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
    };
    const r = el.getBoundingClientRect();
    const margin = Math.min(8, Math.max(0, (bottom - top - r.height) / 2));
    let delta = 0; // > 0 moves the content down
    if (r.top < top + margin || r.height > bottom - top)
        delta = top + margin - r.top;
    else if (r.bottom > bottom - margin)
        delta = bottom - margin - r.bottom;
    if (Math.abs(delta) < 1)
        return rect();
    const before = window.scrollY;
    window.scrollTo({ top: before - delta, behavior: 'instant' });
    // What scrolling cannot do (the page's top or end is reached) a shift of the whole
    // document does; the room it opens lies under the keyboard.
    const rest = delta - (before - window.scrollY);
    if (Math.abs(rest) >= 1) {
        state.transform = root.style.transform;
        state.shift = rest;
        const own = getComputedStyle(root).transform;
        root.style.transform =
            'translateY(' + rest + 'px)' + (own && own !== 'none' ? ' ' + own : '');
    }
    return rect();
})(%1, %2))JS";

} // namespace

void BrowserPane::keepFocusedElementWithin(int top, int bottom,
                                           const std::function<void(QRect)>& done) {
    const double zoom = m_page->zoomFactor() > 0 ? m_page->zoomFactor() : 1.0;
    const QString script =
        QString::fromLatin1(keepFocusedWithinScript).arg(top / zoom).arg(bottom / zoom);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [done, zoom](const QVariant& result) {
                              if (!done)
                                  return;
                              const QVariantList r = result.toList();
                              if (r.size() != 4) {
                                  done(QRect());
                                  return;
                              }
                              done(QRectF(r[0].toDouble() * zoom, r[1].toDouble() * zoom,
                                          r[2].toDouble() * zoom, r[3].toDouble() * zoom)
                                       .toAlignedRect());
                          });
}

void BrowserPane::releaseFocusedElementShift() {
    m_page->runJavaScript(QString::fromLatin1(keepFocusedWithinScript)
                              .arg(QStringLiteral("null"), QStringLiteral("null")),
                          QWebEngineScript::ApplicationWorld);
}

bool BrowserPane::print(QPrinter* printer) {
    if (!printer)
        return false;
    return waitForPrint([this, printer] { m_view->print(printer); });
}

bool BrowserPane::printToPdf(const QString& filePath) {
    if (filePath.isEmpty())
        return false;
    return waitForPrint([this, filePath] { m_view->printToPdf(filePath); });
}

QByteArray BrowserPane::pdfOfPage(const QPageLayout& layout) {
    if (m_printing)
        return {};
    m_printing = true;
    QPointer<BrowserPane> self(this);
    QEventLoop loop;
    QByteArray result;
    bool done = false;
    m_page->printToPdf(
        [&, self](const QByteArray& pdf) {
            // Called once; after the pane is gone nobody waits any more.
            if (!self)
                return;
            result = pdf;
            done = true;
            loop.quit();
        },
        layout);
    connect(m_view, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    if (self)
        m_printing = false;
    return result;
}

bool BrowserPane::ExecPageSetup(QWidget* owner) {
    return printDialogs().pageSetup(owner);
}

bool BrowserPane::ExecPrintPreview(QWidget* owner) {
    return printDialogs().printPreview(owner);
}

void BrowserPane::ExecPrint(QWidget* owner) {
    printDialogs().print(owner);
}

void BrowserPane::ClosePrintDialogs() {
    if (m_printDialogs)
        m_printDialogs->closeDialogs();
}

bool BrowserPane::printDialogOpen() const {
    return m_printDialogs && m_printDialogs->dialogOpen();
}

int BrowserPane::PrintsSent() const {
    return m_printDialogs ? m_printDialogs->printsSent() : 0;
}

detail::PanePrinting& BrowserPane::printDialogs() {
    if (!m_printDialogs)
        m_printDialogs = new detail::PanePrinting(*this);
    return *m_printDialogs;
}

bool BrowserPane::waitForPrint(const std::function<void()>& start) {
    if (m_printing)
        return false;
    m_printing = true;
    QPointer<BrowserPane> self(this);
    QEventLoop loop;
    bool ok = false;
    const auto finished = [&](bool success) {
        ok = success;
        loop.quit();
    };
    connect(m_view, &QWebEngineView::printFinished, &loop, finished);
    connect(m_view, &QWebEngineView::pdfPrintingFinished, &loop,
            [&](const QString&, bool success) { finished(success); });
    // A pane closed while its print runs must not leave the caller waiting for ever.
    connect(m_view, &QObject::destroyed, &loop, [&] { finished(false); });
    start();
    loop.exec();
    if (self)
        m_printing = false;
    return ok;
}

bool BrowserPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched != m_view && watched->parent() == m_view) {
        // Focus that arrives "by Tab" makes the engine focus the page's first field (as if
        // the Tab key had been pressed into the page) and scroll to it. The toolkit gives the
        // engine's input widget its focus that way when the window becomes active with nothing
        // focused yet, so a page found a field focused that nobody touched. The input widget
        // takes the focus plainly instead; Tab keys typed into the page still move between
        // its fields.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
    }
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        // Watched from the moment it exists: the focus may reach it before the view has
        // made it the focus proxy.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    }
    if (watched == m_view &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        // The view sets its focus proxy only after the child is in place.
        QMetaObject::invokeMethod(this, &BrowserPane::trackInputWidget, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserPane::trackInputWidget() {
    QWidget* current = m_view->focusProxy();
    if (current == m_inputWidget)
        return;
    m_inputFilters.removeAll(nullptr);
    for (const auto& filter : std::as_const(m_inputFilters)) {
        if (m_inputWidget)
            m_inputWidget->removeEventFilter(filter);
        if (current)
            current->installEventFilter(filter);
    }
    m_inputWidget = current;
    emit inputWidgetChanged(current);
}

} // namespace platform
