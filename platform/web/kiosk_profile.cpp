// SPDX-License-Identifier: MIT
#include "platform/web/kiosk_profile.h"

#include "platform/web/kiosk_page.h"
#include "platform/web/page_bridge.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

namespace platform::detail {

namespace {

void applyKioskSettings(QWebEngineSettings* s) {
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true); // folded back by the kiosk
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false); // the kiosk writes its own
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // The kiosk's own pages on its disk (attract screens, menus) move on to the web by
    // script or meta refresh; without this the engine stops those as it does not stop a
    // tapped link. Web pages still cannot read local files: that is a separate rule.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // Page commands are links to "event:..." and many come from scripts without a user
    // gesture; the default policy would drop those before the pane sees them. The page never
    // lets an unknown scheme through to the desktop, so this hands nothing outside.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
}

QWebEngineScript makeScript(const QString& name, const QString& source,
                            QWebEngineScript::ScriptWorldId world, bool subFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

void refuseDownload(QWebEngineDownloadRequest* request) {
    const QUrl url = request->url();
    QPointer<QWebEnginePage> page = request->page();
    // Never accepted, so not a byte reaches the disk; cancel() also ends the request at once.
    request->cancel();
    if (auto* kioskPage = qobject_cast<KioskPage*>(page.data()))
        kioskPage->reportDownload(url);
}

} // namespace

const QString& reportToken() {
    static const QString token = bridge::makeToken();
    return token;
}

QWebEngineProfile* kioskProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    // No storage name: off the record, cache and cookies in memory only.
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    applyKioskSettings(profile->settings());

    auto* scripts = profile->scripts();
    scripts->insert(makeScript(u"kiosk-reporter"_s, bridge::reporterScript(reportToken()),
                               QWebEngineScript::ApplicationWorld, true));
    scripts->insert(makeScript(u"kiosk-close-hook"_s, bridge::closeHookScript(),
                               QWebEngineScript::MainWorld, false));

    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &refuseDownload);
    return profile;
}

} // namespace platform::detail
