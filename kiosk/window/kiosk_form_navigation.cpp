// SPDX-License-Identifier: MIT
// KioskForm: the navigation guard of both browser panes and the kiosk's own page requests.
#include "kiosk/error_page/error_page.h"
#include "kiosk/guard/blocked_content.h"
#include "kiosk/guard/navigation_rules.h"
#include "kiosk/menu/menu_rules.h"
#include "kiosk/system/system_commands.h"
#include "kiosk/window/dead_end_form.h"
#include "kiosk/window/kiosk_form.h"
#include "kiosk/window/status_bar_panel.h"
#include "platform/desktop/sound.h"
#include "platform/file_lookup.h"
#include "platform/web/browser_pane.h"
#include "videocall/call_terminal.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;
using platform::BrowserPane;

namespace {

// How long after a click in the page a navigation still counts as caused by it: the page's
// own click handler starts it at once, but the click report and the navigation reach the
// kiosk by different ways from the page's process.
constexpr int clickEventMilliseconds = 1000;

} // namespace

void KioskForm::connectNavigation() {
    BrowserPane* pane1 = m_webBrowser1;
    BrowserPane* pane2 = m_webBrowser2;
    connect(pane1, &BrowserPane::BeforeNavigate2, this, &KioskForm::webBrowser1BeforeNavigate2,
            Qt::DirectConnection);
    connect(
        pane1, &BrowserPane::NavigateError, this,
        [this](const QString& url, int, bool* cancel) { webBrowser1NavigateError(url, cancel); },
        Qt::DirectConnection);
    connect(
        pane1, &BrowserPane::NewWindow2, this, [this](bool*) { ResetIdle(); },
        Qt::DirectConnection);
    connect(
        pane1, &BrowserPane::WindowClosing, this,
        [this](bool* cancel) {
            ResetIdle();
            *cancel = true;
            m_webBrowser1->GoBack();
        },
        Qt::DirectConnection);
    connect(pane1, &BrowserPane::DocumentComplete, this, &KioskForm::webBrowser1DocumentComplete);
    connect(pane1, &BrowserPane::CommandStateChange, this,
            &KioskForm::webBrowser1CommandStateChange);
    connect(pane1, &BrowserPane::DownloadBegin, this, &KioskForm::webBrowser1DownloadBegin);
    connect(pane1, &BrowserPane::DownloadComplete, this, &KioskForm::webBrowser1DownloadComplete);
    connect(pane1, &BrowserPane::ProgressChange, this, &KioskForm::webBrowser1ProgressChange);
    connect(pane1, &BrowserPane::StatusTextChange, m_statusBar1, &StatusBarPanel::setStatusText);
    connect(pane1, &BrowserPane::DocumentClick, this, &KioskForm::documentClick);
    connect(pane1, &BrowserPane::DocumentWheel, this, [this] {
        if (!m_nav.docSinks[0].isEmpty())
            ResetIdle();
    });
    // A navigation let through that loads no page: nothing will end a load, so the page
    // shown keeps its listeners and the idle clock runs again, as after a refusal.
    connect(pane1, &BrowserPane::NavigationWithoutLoad, this, [this] {
        m_nav.docSinks = m_nav.sinksBeforeNavigation;
        m_docSlot = m_nav.docSlotBeforeNavigation;
        if (!m_nav.loading)
            ResumeIdle();
    });
    // The engine has refused the file already; the visitor learns that it is not for them.
    connect(pane1, &BrowserPane::FileDownload, this, &KioskForm::showDeadEnd);
    connect(pane2, &BrowserPane::FileDownload, this, &KioskForm::showDeadEnd);

    connect(pane2, &BrowserPane::BeforeNavigate2, this, &KioskForm::webBrowser2BeforeNavigate2,
            Qt::DirectConnection);
    connect(
        pane2, &BrowserPane::NavigateError, this,
        [](const QString&, int, bool* cancel) { *cancel = true; }, Qt::DirectConnection);
    connect(
        pane2, &BrowserPane::NewWindow2, this, [](bool* cancel) { *cancel = true; },
        Qt::DirectConnection);
    connect(
        pane2, &BrowserPane::WindowClosing, this, [](bool* cancel) { *cancel = true; },
        Qt::DirectConnection);

    m_tmrErrPage.setInterval(500);
    m_tmrErrPage.setSingleShot(true);
    connect(&m_tmrErrPage, &QTimer::timeout, this, &KioskForm::tmrErrPageTimer);
    m_tmrUrlReTry.setInterval(300);
    m_tmrUrlReTry.setSingleShot(true);
    connect(&m_tmrUrlReTry, &QTimer::timeout, this, &KioskForm::tmrUrlReTryTimer);
}

void KioskForm::NavigateSpecial(const QString& url) {
    if (guard::IsBlocked(url, m_context.settings().DisContents)) {
        showDeadEnd();
        return;
    }
    QString target = url;
    switch (guard::ClassifySpecialAddress(url)) {
    case guard::SpecialAddress::Shutdown:
        runSessionCommand(u"SHUTDOWN"_s);
        break;
    case guard::SpecialAddress::Reboot:
        runSessionCommand(u"REBOOT"_s);
        break;
    case guard::SpecialAddress::Maintenance:
        target = QUrl::fromLocalFile(QDir(m_context.programFolder()).filePath(u"html/sample.htm"_s))
                     .toString();
        break;
    case guard::SpecialAddress::None:
        break;
    }
    m_webBrowser1->Navigate(target);
    ResetIdle();
}

void KioskForm::webBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    // A refused navigation leaves the page in place, so its sinks are given back then.
    const auto sinks = m_nav.docSinks;
    const int docSlot = m_docSlot;
    releaseDocumentSinks();
    SuspendIdle();
    if (m_browserHeight != 0 && m_browserWidth != 0)
        m_webBrowser1->resize(m_browserWidth, m_browserHeight);

    guard::NavigationContext context;
    context.backLinkPending = m_nav.backLinkPending;
    const auto asking = m_webBrowser1->navigationRequester();
    context.requestedByKiosk = !asking.has_value();
    context.requester = askingDocument(asking.value_or(QString()));
    context.trustedPages = {m_context.settings().StartupURL, m_context.settings().HomeURL};
    if (m_nav.lastClick && m_nav.lastClickAge.elapsed() < clickEventMilliseconds)
        context.backLinkClick =
            guard::IsBackLink(m_nav.lastClick->tagName, m_nav.lastClick->outerHtml);
    m_nav.lastClick.reset();
    context.startupPending = m_startupPending;
    context.disContents = m_context.settings().DisContents;
    context.blankPagePath = QDir(m_context.programFolder()).filePath(u"html/blank.htm"_s);

    const guard::Decision decision = guard::DecideMainNavigation(url, context);
    if (decision.setBackLinkPending)
        m_nav.backLinkPending = true;

    const auto refuse = [&] {
        *cancel = true;
        m_nav.docSinks = sinks;
        m_docSlot = docSlot;
        // No load follows whose end would switch the idle clock on again.
        if (!m_nav.loading)
            ResumeIdle();
    };
    switch (decision.verdict) {
    case guard::Verdict::RefuseAfterBackLink:
        refuse();
        m_nav.backLinkPending = false;
        return;
    case guard::Verdict::DeadEnd:
        refuse();
        showDeadEnd();
        return;
    case guard::Verdict::SkipBlankPage:
        m_webBrowser1->GoForward();
        return;
    case guard::Verdict::RunCommand:
        refuse();
        m_logNextNavigation = false;
        runPageCommand(decision.command);
        return;
    case guard::Verdict::Proceed:
        m_nav.sinksBeforeNavigation = sinks;
        m_nav.docSlotBeforeNavigation = docSlot;
        if (m_logNextNavigation)
            WriteAccessLog(url);
        m_logNextNavigation = false;
        return;
    }
}

void KioskForm::runPageCommand(const guard::ParsedCommand& command) {
    using guard::PageCommand;
    switch (command.command) {
    case PageCommand::Close:
        // Not from inside the engine's own callback: the shutdown lets events run.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        break;
    case PageCommand::Shutdown:
        runSessionCommand(u"SHUTDOWN"_s);
        break;
    case PageCommand::Logoff:
        runSessionCommand(u"LOGOFF"_s);
        break;
    case PageCommand::Reboot:
        runSessionCommand(u"REBOOT"_s);
        break;
    case PageCommand::MenuOff:
        SetMenuPosition(2);
        break;
    case PageCommand::MenuLeft:
        SetMenuPosition(1);
        break;
    case PageCommand::MenuRight:
        SetMenuPosition(0);
        break;
    case PageCommand::GoHome:
        NavigateSpecial(m_context.settings().HomeURL);
        break;
    case PageCommand::GoHelp:
        NavigateSpecial(m_context.settings().HelpURL);
        break;
    case PageCommand::Call:
        // The call cycle waits on the network and the conference program; it must not run
        // inside the engine's navigation callback.
        if (m_callTerminal) {
            QMetaObject::invokeMethod(
                this,
                [this, argument = command.argument] {
                    if (m_callTerminal)
                        m_callTerminal->StartCall(argument);
                },
                Qt::QueuedConnection);
        }
        break;
    case PageCommand::Play:
        if (!command.argument.isEmpty())
            playSound(platform::resolvePathCase(command.argument));
        break;
    case PageCommand::Unknown:
        break;
    }
}

void KioskForm::webBrowser1NavigateError(const QString& url, bool* cancel) {
    *cancel = true;
    m_webBrowser1->Stop();
    // Should the notice page itself fail to load (its file unwritable and missing), asking
    // for it again would loop every half second for ever.
    const QUrl failed(url);
    if (failed.isLocalFile() &&
        QDir::cleanPath(failed.toLocalFile()) ==
            QDir::cleanPath(error_page::FilePath(m_context.programFolder())))
        return;
    WriteErrorPage(url);
    m_tmrErrPage.start();
}

QString KioskForm::askingDocument(const QString& pageShown) const {
    // A click names its own document, frames included; otherwise the page shown asked.
    if (m_nav.lastClick && m_nav.lastClickAge.elapsed() < clickEventMilliseconds)
        return m_nav.lastClick->documentUrl;
    return pageShown;
}

void KioskForm::webBrowser2BeforeNavigate2(const QString& url, bool* cancel) {
    *cancel = true;
    // A new window's first address reaches the main pane as the kiosk's own request, so a
    // session command in it is judged here, by the document clicked to open the window. A
    // window opened by a script alone may come from any frame of the page: refused.
    if (const auto command = guard::ParsePageCommand(url);
        command && guard::IsSessionCommand(command->command) &&
        !guard::IsOperatorPage(askingDocument(QString()),
                               {m_context.settings().StartupURL, m_context.settings().HomeURL}))
        return;
    m_nav.retryUrl = url;
    if (!m_webBrowser1->Navigate(url))
        m_tmrUrlReTry.start();
}

void KioskForm::runSessionCommand(const QString& word) {
    kiosk_system::RunSystemCommand(word, m_services.sessionRunner
                                             ? *m_services.sessionRunner
                                             : kiosk_system::DefaultSessionRunner());
}

void KioskForm::playSound(const QString& path) {
    if (m_services.playSound)
        m_services.playSound(path);
    else
        platform::PlaySoundFile(path);
}

bool KioskForm::deadEndShowing() const {
    return m_nav.deadEndShowing;
}

void KioskForm::showDeadEnd() {
    // One screen at a time: a page may offer several blocked things in a row.
    if (m_nav.deadEndShowing)
        return;
    m_nav.deadEndShowing = true;
    // Shown from the event loop, not from inside the engine's callback that refused the
    // navigation: a modal loop there would hold the engine in the middle of its decision.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QPointer<KioskForm> self(this);
            QPointer<DeadEndForm> form =
                new DeadEndForm(m_context.settings().MediaPaths[media_path::DeadEndPic], this);
            const QString sound = m_context.settings().MediaPaths[media_path::DeadEndSnd];
            if (!sound.trimmed().isEmpty())
                playSound(sound);
            ResetIdle();
            form->exec();
            delete form;
            if (self)
                m_nav.deadEndShowing = false;
        },
        Qt::QueuedConnection);
}
