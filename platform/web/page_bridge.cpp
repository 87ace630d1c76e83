// SPDX-License-Identifier: MIT
#include "platform/web/page_bridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <array>

using namespace Qt::StringLiterals;

namespace platform::bridge {

// Draws four 32-bit words from the system generator and writes each as eight hex digits, so the
// tag is always 32 characters long; a word of 0x1a becomes "0000001a".
QString makeToken() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString token;
    for (quint32 w : words)
        token += QString::number(w, 16).rightJustified(8, u'0');
    return token;
}

// The script writes lines of the form token:kind:json, the shape parseReport takes apart. Mouse
// moves go out at most once per 250 ms, and only a document that is not the top window sends the
// frame report.
QString reporterScript(const QString& token) {
    // Capture-phase listeners on the window run before any listener of the page, so a page
    // that stops propagation cannot hide a click from the kiosk.
    static const QString body = uR"JS((function () {
    const tag = '@TOKEN@';
    const limit = @LIMIT@;
    const send = (kind, data) => console.log(tag + ':' + kind + ':' + JSON.stringify(data));
    window.addEventListener('click', (e) => {
        let el = e.target;
        if (el && !(el instanceof Element)) el = el.parentElement;
        if (!el) { send('click', { tag: '', type: '', editable: false, html: '', url: location.href }); return; }
        let html = el.outerHTML || '';
        if (html.length > limit) html = html.slice(0, limit);
        const type = typeof el.type === 'string' ? el.type : (el.getAttribute('type') || '');
        send('click', { tag: el.tagName, type: type, editable: !!el.isContentEditable, html: html,
                        url: location.href });
    }, true);
    window.addEventListener('wheel', () => send('wheel', {}), { capture: true, passive: true });
    let lastMove = 0;
    window.addEventListener('mousemove', () => {
        const now = Date.now();
        if (now - lastMove < 250) return;
        lastMove = now;
        send('move', {});
    }, { capture: true, passive: true });
    if (window.top !== window)
        window.addEventListener('load', () => send('frame', { url: location.href }));
})();)JS"_s;
    // The template is built once and the placeholders are replaced in a copy, so the template
    // stays intact for the next call. The cap goes in as a bare decimal.
    QString script = body;
    script.replace(u"@TOKEN@"_s, token);
    script.replace(u"@LIMIT@"_s, QString::number(pageClickHtmlLimit));
    return script;
}

QString windowCloseUrl() {
    return u"event:__window_close__"_s;
}

// Swaps window.close in the page's world for a navigation to windowCloseUrl(). The try/catch keeps
// a refused assignment from throwing out of the script.
QString closeHookScript() {
    // A page may keep a reference to the original close(); that one still reaches the engine's
    // own close request, which the pane reports as well.
    return uR"JS((function () {
    const target = '@URL@';
    try {
        window.close = function close() { window.location.href = target; };
    } catch (e) {}
})();)JS"_s.replace(u"@URL@"_s, windowCloseUrl());
}

std::optional<Event> parseReport(const QString& token, const QString& message) {
    // Rejects an empty token, a line no longer than the token plus its colon, and a line whose
    // prefix or following character differs. Console output without the tag stops here.
    if (token.isEmpty() || message.size() <= token.size() + 1 || !message.startsWith(token) ||
        message.at(token.size()) != u':')
        return std::nullopt;
    const qsizetype kindStart = token.size() + 1;
    // The kind ends at the first colon after the tag, so colons inside the JSON stay in the
    // payload. With token "ab", "ab:move:{}" gives kindStart 3, colon 7, kind "move" and payload
    // "{}".
    const qsizetype colon = message.indexOf(u':', kindStart);
    if (colon < 0)
        return std::nullopt;
    const QString kind = message.mid(kindStart, colon - kindStart);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(message.mid(colon + 1).toUtf8(), &error);
    // An array or a parse error is not a report.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject data = doc.object();

    if (kind == u"click") {
        // Missing fields read as empty strings or false instead of failing the report.
        PageClick click;
        click.tagName = data.value(u"tag").toString();
        click.type = data.value(u"type").toString();
        click.contentEditable = data.value(u"editable").toBool();
        // Capped again here, so outerHtml keeps to pageClickHtmlLimit whatever the line carried.
        click.outerHtml = data.value(u"html").toString().left(pageClickHtmlLimit);
        click.documentUrl = data.value(u"url").toString();
        return Click{click};
    }
    if (kind == u"wheel")
        return Wheel{};
    if (kind == u"move")
        return MouseMove{};
    if (kind == u"frame") {
        const QString url = data.value(u"url").toString();
        // A frame report without an address is dropped, not reported empty.
        if (url.isEmpty())
            return std::nullopt;
        return FrameLoaded{url};
    }
    return std::nullopt;
}

// Steps index a fixed table: step 2 is the unscaled 1.0 and step 3 gives 1.2, while -1 or 5 give
// nullopt.
std::optional<double> zoomFactorForStep(int step) {
    static constexpr std::array<double, 5> factors{0.8, 0.9, 1.0, 1.2, 1.4};
    if (step < 0 || step >= int(factors.size()))
        return std::nullopt;
    return factors[std::size_t(step)];
}

} // namespace platform::bridge
