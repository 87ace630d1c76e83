// SPDX-License-Identifier: MIT
#pragma once
#include "platform/web/page_click.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <optional>

class QWebEngineLoadingInfo;

namespace platform::detail {

// The engine page behind a BrowserPane: turns the engine's callbacks into the pane's events,
// holds back everything the kiosk must not let through (unknown schemes, file pickers,
// permission prompts), and keeps DownloadBegin/DownloadComplete paired.
// Signals carrying a bool* are meant for direct connections only.
class KioskPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit KioskPage(QObject* parent = nullptr);

    // Raises beforeNavigate with text exactly as given, then loads it unless cancelled.
    // False when the text is no address the pane can load.
    bool navigateTo(const QString& text);
    bool goBack();
    bool goForward();
    void stopLoading();
    void reload();

    void setCatcher(KioskPage* catcher) { m_catcher = catcher; }
    // See BrowserPane::navigationRequester.
    const std::optional<QString>& navigationRequester() const { return m_requester; }
    void reportDownload(const QUrl& url);

    // Whether the pane would ever load this address (anything else is refused, never passed
    // to the desktop).
    static bool isLoadableScheme(const QUrl& url);
    static QUrl urlFromText(const QString& text);

signals:
    void beforeNavigate(const QString& url, bool* cancel);
    void newWindow(bool* cancel);
    void navigateError(const QString& url, int code, bool* cancel);
    void documentComplete(const QString& url);
    void downloadBegin();
    void downloadComplete();
    void progressChange(int progress, int maximum);
    void commandStateChange(int command, bool enabled);
    void windowClosing(bool* cancel);
    void documentClick(const platform::PageClick& click);
    void documentWheel();
    void documentMouseMove();
    void fileDownload(const QString& url);
    void navigationWithoutLoad();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void acceptedMainFrame();
    void beginLoad();
    void endLoad();
    void closeRequested();
    void updateCommandState();
    // The engine must not be asked to start a navigation from inside its own navigation
    // callback; such calls run on the next turn of the event loop instead.
    bool deferIfBusy(std::function<void()> call);

    QPointer<KioskPage> m_catcher;
    QUrl m_pendingTyped; // our own load(), already announced by navigateTo
    std::optional<QString> m_requester;
    int m_callbackDepth = 0;
    bool m_acceptedMain = false; // a main-frame navigation was let through, load not yet begun
    bool m_startSeen = false;    // the engine started a load before we had let it through
    bool m_loading = false;      // inside a DownloadBegin/DownloadComplete pair
    std::optional<bool> m_canBack;
    std::optional<bool> m_canForward;
};

} // namespace platform::detail
