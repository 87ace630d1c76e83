// SPDX-License-Identifier: MIT
// KioskForm: what follows the main pane's activity — document sinks, page clicks, status
// and progress bars, the menu buttons that need a page, the loading logo.
#include "kiosk/guard/navigation_rules.h"
#include "kiosk/menu/menu_rules.h"
#include "kiosk/window/kiosk_form.h"
#include "kiosk/window/status_bar_panel.h"
#include "kiosk/window/touch_pads.h"
#include "platform/web/browser_pane.h"

#include <QDir>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {
// Buttons 3..13 act on a loaded page (print, text size, scrolling...); 2 stops a load.
constexpr int stopButton = 2;
constexpr int firstPageButton = 3;
constexpr int lastPageButton = 13;
} // namespace

void KioskForm::releaseDocumentSinks() {
    m_nav.docSinks.fill(QString());
    m_docSlot = 1;
}

void KioskForm::fitPaneToFrame() {
    m_webBrowser1->resize(m_lblBack->width(), m_lblBack->height());
}

void KioskForm::webBrowser1DocumentComplete(const QString& url) {
    ResetIdle();
    // Frames complete before their page; with more than ten, the eleventh replaces the first.
    m_nav.docSinks[std::size_t(m_docSlot - 1)] = url.isEmpty() ? u"about:blank"_s : url;
    m_docSlot = m_docSlot % 10 + 1;
    fitPaneToFrame();
    if (!m_startupPending &&
        guard::IsBlankPage(url, QDir(m_context.programFolder()).filePath(u"html/blank.htm"_s)))
        m_webBrowser1->GoForward();
}

void KioskForm::webBrowser1CommandStateChange(int command, bool enabled) {
    const int state = enabled ? menu::Normal : menu::Disabled;
    if (command == 1)
        SetButtonPicture(1, state);
    else if (command == 2)
        SetButtonPicture(0, state);
}

void KioskForm::webBrowser1DownloadBegin() {
    m_nav.loading = true;
    HideStatusBar();
    m_statusBar1->show();
    m_progressBar1->show();
    m_statusBar1->raise();
    m_progressBar1->raise();
    SetLogoPicture(menu::LoadingLogo);
    SetButtonPicture(stopButton, menu::Normal);
    for (int i = firstPageButton; i <= lastPageButton; ++i)
        SetButtonPicture(i, menu::Disabled);
    if (m_touchPads && m_touchPads->KeyboardOpen())
        m_touchPads->CloseKeyboard();
}

void KioskForm::webBrowser1DownloadComplete() {
    m_nav.loading = false;
    SetLogoPicture(menu::RestingLogo);
    SetButtonPicture(stopButton, menu::Disabled);
    for (int i = firstPageButton; i <= lastPageButton; ++i)
        SetButtonPicture(i, menu::Normal);
    m_tmrStatus.start();
    ResetIdle();
    ResumeIdle();
    fitPaneToFrame();
}

void KioskForm::webBrowser1ProgressChange(int progress, int maximum) {
    const int max = maximum <= 0 ? 1 : maximum;
    const int value = std::min(std::max(progress, 0), max);
    m_progressBar1->setRange(0, max);
    m_progressBar1->setValue(value);
}

void KioskForm::documentClick(const platform::PageClick& click) {
    m_nav.lastClick = click;
    m_nav.lastClickAge.start();
    // Documents are listened to from their DocumentComplete to the next navigation.
    int listening = 0;
    const QString shown = m_webBrowser1->LocationURL();
    for (int i = 0; i < 10; ++i) {
        if (m_nav.docSinks[std::size_t(i)].isEmpty())
            continue;
        // The click report does not name its frame; the page shown stands for it.
        if (listening == 0 || m_nav.docSinks[std::size_t(i)] == shown)
            listening = i + 1;
    }
    if (listening == 0)
        return;
    m_nav.clickedDoc = listening;
    OpenKeyboardForField(click);
}

void KioskForm::OpenKeyboardForField(const platform::PageClick& click) {
    const QString tag = click.tagName.toUpper();
    const QString type = click.type.toUpper();
    if (tag != u"INPUT"_s && tag != u"TEXTAREA"_s)
        return;
    if (type != u"TEXT"_s && type != u"TEXTAREA"_s)
        return;
    if (m_touchPads && !m_touchPads->KeyboardOpen())
        m_touchPads->OpenKeyboard();
}
