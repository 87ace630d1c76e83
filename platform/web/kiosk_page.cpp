// SPDX-License-Identifier: MIT
#include "platform/web/kiosk_page.h"

#include "platform/web/kiosk_profile.h"
#include "platform/web/page_bridge.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>

using namespace Qt::StringLiterals;

namespace platform::detail {

namespace {

constexpr int errAborted = -3;      // the engine's code for a load we or the visitor ended
constexpr int errRendererGone = -2; // reported when the page's process died under it

// Loose enough for the engine's re-spelling of an address we handed it ("http://host" comes
// back as "http://host/", "a/./b" as "a/b").
QUrl comparable(const QUrl& url) {
    QUrl result = url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
    if (result.path() == u"/")
        result.setPath(QString());
    return result;
}

bool sameTarget(const QUrl& a, const QUrl& b) {
    return comparable(a) == comparable(b);
}

// Keeps a count while the engine is inside one of our callbacks.
struct CallbackScope {
    explicit CallbackScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~CallbackScope() { --m_depth; }
    int& m_depth;
};

} // namespace

KioskPage::KioskPage(QObject* parent) : QWebEnginePage(kioskProfile(), parent) {
    connect(this, &QWebEnginePage::loadingChanged, this, &KioskPage::onLoadingChanged);
    connect(this, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (m_loading) // refused navigations report progress too
            emit progressChange(progress, 100);
    });
    connect(this, &QWebEnginePage::urlChanged, this, &KioskPage::updateCommandState);
    connect(this, &QWebEnginePage::windowCloseRequested, this, &KioskPage::closeRequested);
    // Camera, microphone, location, notifications: a public terminal grants none of them.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) {
                if (status == NormalTerminationStatus)
                    return;
                // Otherwise the pane would stay blank until the idle time-out; reporting it as
                // an unreachable page gives the visitor the notice page and a way back.
                bool cancel = false;
                emit navigateError(url().toString(), errRendererGone, &cancel);
                endLoad();
            });
}

QUrl KioskPage::urlFromText(const QString& text) {
    return QUrl::fromUserInput(text.trimmed(), QString(), QUrl::AssumeLocalFile);
}

bool KioskPage::isLoadableScheme(const QUrl& url) {
    static const QStringList schemes{u"http"_s,  u"https"_s, u"file"_s,
                                     u"about"_s, u"data"_s,  u"blob"_s};
    return schemes.contains(url.scheme().toLower());
}

bool KioskPage::deferIfBusy(std::function<void()> call) {
    if (m_callbackDepth == 0)
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

bool KioskPage::navigateTo(const QString& text) {
    if (deferIfBusy([this, text] { navigateTo(text); }))
        return true;
    bool cancel = false;
    m_requester.reset();
    emit beforeNavigate(text, &cancel);
    if (cancel)
        return true;
    const QUrl url = urlFromText(text);
    if (!url.isValid() || !isLoadableScheme(url)) {
        emit navigationWithoutLoad();
        return false;
    }
    m_pendingTyped = url;
    load(url);
    return true;
}

bool KioskPage::goBack() {
    if (!history()->canGoBack())
        return false;
    if (!deferIfBusy([this] { triggerAction(Back); }))
        triggerAction(Back);
    return true;
}

bool KioskPage::goForward() {
    if (!history()->canGoForward())
        return false;
    if (!deferIfBusy([this] { triggerAction(Forward); }))
        triggerAction(Forward);
    return true;
}

void KioskPage::stopLoading() {
    if (!deferIfBusy([this] { triggerAction(Stop); }))
        triggerAction(Stop);
}

void KioskPage::reload() {
    if (!deferIfBusy([this] { triggerAction(Reload); }))
        triggerAction(Reload);
}

bool KioskPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (url.toString() == bridge::windowCloseUrl()) {
        closeRequested();
        return false;
    }
    if (isMainFrame && type == NavigationTypeTyped && m_pendingTyped.isValid() &&
        sameTarget(url, m_pendingTyped)) {
        // navigateTo announced this one already, with the text as the kiosk wrote it.
        m_pendingTyped.clear();
        acceptedMainFrame();
        return true;
    }
    if (isMainFrame)
        m_pendingTyped.clear();

    bool cancel = false;
    {
        CallbackScope scope(m_callbackDepth);
        // A frame's own navigation, or a server's redirect: the engine does not say which
        // document asked.
        m_requester =
            isMainFrame && type != NavigationTypeRedirect ? this->url().toString() : QString();
        emit beforeNavigate(url.toString(), &cancel);
        m_requester.reset();
    }
    if (cancel)
        return false;
    // Accepting an unknown scheme would hand it to the desktop's URL handler. Neither that
    // nor a frame's load brings a load of the page, whose end the kiosk would wait for.
    if (!isLoadableScheme(url) || !isMainFrame) {
        CallbackScope scope(m_callbackDepth);
        emit navigationWithoutLoad();
        return isLoadableScheme(url);
    }
    acceptedMainFrame();
    return true;
}

void KioskPage::acceptedMainFrame() {
    if (m_startSeen)
        beginLoad();
    else
        m_acceptedMain = true;
}

QWebEnginePage* KioskPage::createWindow(WebWindowType) {
    bool cancel = false;
    {
        CallbackScope scope(m_callbackDepth);
        emit newWindow(&cancel);
    }
    if (cancel || !m_catcher || m_catcher == this)
        return nullptr;
    return m_catcher;
}

void KioskPage::closeRequested() {
    CallbackScope scope(m_callbackDepth);
    bool cancel = false;
    emit windowClosing(&cancel);
}

void KioskPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                         const QString&) {
    // Page messages are dropped: they are the page author's business, not the kiosk's log.
    const auto report = bridge::parseReport(reportToken(), message);
    if (!report)
        return;
    if (const auto* click = std::get_if<bridge::Click>(&*report))
        emit documentClick(click->click);
    else if (std::holds_alternative<bridge::Wheel>(*report))
        emit documentWheel();
    else if (std::holds_alternative<bridge::MouseMove>(*report))
        emit documentMouseMove();
    else if (const auto* frame = std::get_if<bridge::FrameLoaded>(&*report))
        emit documentComplete(frame->url);
}

QStringList KioskPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    // A file dialog would let visitors browse the kiosk's own disk.
    return {};
}

void KioskPage::reportDownload(const QUrl& url) {
    emit fileDownload(url.toString());
}

void KioskPage::beginLoad() {
    m_acceptedMain = false;
    m_startSeen = false;
    if (m_loading)
        return;
    m_loading = true;
    emit downloadBegin();
}

void KioskPage::endLoad() {
    const bool accepted = m_acceptedMain;
    m_acceptedMain = false;
    m_startSeen = false;
    if (!m_loading) {
        // Let through, but the engine ended it before any load began.
        if (accepted)
            emit navigationWithoutLoad();
        return;
    }
    m_loading = false;
    emit downloadComplete();
}

void KioskPage::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    const QString url = info.url().toString();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // A refused navigation still starts and fails; only loads we let through are brackets.
        if (m_acceptedMain)
            beginLoad();
        else
            m_startSeen = true;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        beginLoad();
        bool showDocument = true;
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
            info.errorCode() >= 400) {
            bool cancel = false;
            emit navigateError(url, info.errorCode(), &cancel);
            showDocument = !cancel;
        }
        if (showDocument)
            emit documentComplete(url);
        endLoad();
        break;
    }
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (info.errorCode() != errAborted) {
            bool cancel = false;
            emit navigateError(url, info.errorCode(), &cancel);
        }
        endLoad();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        endLoad();
        break;
    }
    updateCommandState();
}

void KioskPage::updateCommandState() {
    const bool forward = history()->canGoForward();
    const bool back = history()->canGoBack();
    if (m_canForward != forward) {
        m_canForward = forward;
        emit commandStateChange(1, forward);
    }
    if (m_canBack != back) {
        m_canBack = back;
        emit commandStateChange(2, back);
    }
}

} // namespace platform::detail
