// SPDX-License-Identifier: MIT
// The kiosk window's notice page for unreachable addresses, the retry of a new window's
// address, refused downloads and the access log, on the real browser engine.
#include "kiosk/tests/guard_form_fixture.h"

using namespace Qt::StringLiterals;
using namespace guardtest;

TEST_F(GuardForm, ClickedLinkIsLoggedWithItsPageSoundScriptNavigationIsNot) {
    // Only the visitor's click adds a log line, ending in ",<address>", together with the page
    // sound. The page opened through open() left the log empty, and a later script navigation adds
    // nothing.
    start();
    const QString target = page(u"target.htm"_s, linkPage({}));
    ASSERT_TRUE(open(page(u"from.htm"_s, linkPage({{u"go"_s, u"target.htm"_s}}))));
    ASSERT_TRUE(logText().isEmpty()) << logText().toStdString();
    m_sounds.clear();
    click(u"go"_s);
    ASSERT_TRUE(WaitUntil([&] { return pane()->LocationURL() == target; }));
    // Log lines are separated by CRLF; empty pieces are dropped.
    const QStringList lines = logText().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(u","_s + target)) << lines[0].toStdString();
    EXPECT_EQ(m_sounds, QStringList{pageSound()});

    // A page's script moving on by itself is no visitor's visit.
    evaluate(u"location.href = 'from.htm'"_s);
    ASSERT_TRUE(WaitUntil([&] { return pane()->LocationURL().endsWith(u"/from.htm"_s); }));
    EXPECT_EQ(logText().split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 1);
}

TEST_F(GuardForm, EngineDownloadsNeverReachTheDiskAndShowTheDeadEnd) {
    // A response sent as an attachment must be refused. The dead end shows and closes, the page
    // stays, and no file lands in ~/Downloads or in the program folder.
    webtest::TinyHttpServer server;
    server.answer(u"/file.bin"_s,
                  webtest::httpResponse(200, "application/octet-stream", QByteArray(4096, 'x'),
                                        "Content-Disposition: attachment; filename=file.bin\r\n"));
    start();
    const QString here = page(u"dl.htm"_s, linkPage({{u"dl"_s, server.url(u"/file.bin"_s)}}));
    ASSERT_TRUE(open(here));
    DeadEndWatcher watcher(true);
    click(u"dl"_s);
    ASSERT_TRUE(WaitUntil([&] { return watcher.closed == 1; }));
    settle();
    EXPECT_EQ(pane()->LocationURL(), here);
    EXPECT_FALSE(QFile::exists(QDir::home().filePath(u"Downloads/file.bin"_s)));
    EXPECT_FALSE(QFile::exists(file(u"file.bin"_s)));
}

TEST_F(GuardForm, UnreachableAddressShowsTheKiosksOwnNoticeNamingIt) {
    // The click must lead to err_Page.htm, written in the folder in CP932 with 49 CRLFs. The
    // address must be HTML-escaped in the file yet read as typed in the page's text, and both the
    // click and the notice are logged.
    start();
    const QString bad = u"http://127.0.0.1:59999/a?x=1&y=2"_s;
    // Escaped so that the '&' stays part of the href.
    ASSERT_TRUE(open(page(u"err.htm"_s, linkPage({{u"bad"_s, bad.toHtmlEscaped()}}))));
    click(u"bad"_s);
    const QString notice = QUrl::fromLocalFile(file(u"err_Page.htm"_s)).toString();
    ASSERT_TRUE(WaitUntil([&] { return pane()->LocationURL() == notice && idle(); }));
    const QString text = platform::fromCp932(readFile(file(u"err_Page.htm"_s)));
    EXPECT_EQ(text.count(u"\r\n"_s), 49);
    EXPECT_TRUE(text.contains(u">http://127.0.0.1:59999/a?x=1&amp;y=2<"_s)) << text.toStdString();
    EXPECT_TRUE(evaluate(u"document.body.innerText"_s).toString().contains(bad));
    EXPECT_EQ(evaluate(u"document.title"_s).toString(), u"PellaroＷｅｂよりお知らせ"_s);
    // The visitor's click and the notice itself are both in the log.
    const QString log = logText();
    EXPECT_TRUE(log.contains(u","_s + bad + u"\r\n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u","_s + notice + u"\r\n"_s)) << log.toStdString();
}

// An address full of quotes and an img tag, passed to WriteErrorPage, must end up as plain text.
// Had its handler run, it would have moved the menu left; the page must also hold no image.
TEST_F(GuardForm, CraftedAddressOnTheNoticeStaysText) {
    start();
    // As the URL window hands over what was typed: raw, nothing percent-encoded.
    const QString crafted =
        u"http://x/\"><img src=none onerror=\"location.href='event:menuleft'\">"_s;
    m_form->WriteErrorPage(crafted);
    const QString notice = QUrl::fromLocalFile(file(u"err_Page.htm"_s)).toString();
    ASSERT_TRUE(open(notice));
    // Loaded with everything in it: a picture's error handler would have run.
    ASSERT_TRUE(WaitUntil([&] { return evaluate(u"document.readyState"_s) == u"complete"_s; }));
    settle();
    EXPECT_FALSE(m_form->menuOnLeft()) << "script from the address ran in the kiosk's page";
    EXPECT_EQ(evaluate(u"document.images.length"_s).toInt(), 0);
    EXPECT_TRUE(evaluate(u"document.body.innerText"_s).toString().contains(crafted));
}

TEST_F(GuardForm, RefusedHandOverIsRetriedOnceAfter300Ms) {
    // The pane refuses the mailto window. The form must try it exactly once more after 300 ms,
    // giving two BeforeNavigate2 for it, and then have no retry pending.
    start();
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    ASSERT_TRUE(open(page(
        u"w.htm"_s,
        linkPage({}, u"<button id=\"m\" onclick=\"window.open('mailto:a@b')\">m</button>"_s))));
    // Cleared so that the opening page's own navigation does not count.
    before.clear();
    click(u"m"_s);
    auto handOvers = [&] {
        QStringList seen;
        for (const auto& args : before)
            seen << args.at(0).toString();
        return seen;
    };
    ASSERT_TRUE(WaitUntil(
        [&] { return handOvers().count(u"mailto:a@b"_s) >= 2 && !m_form->retryPending(); }));
    settle();
    const QStringList seen = handOvers();
    EXPECT_EQ(seen.count(u"mailto:a@b"_s), 2) << seen.join(u' ').toStdString();
}

TEST_F(GuardForm, NoticeThatCannotBeWrittenOrShownIsNotAskedForAgainAndAgain) {
    // A link into a missing folder makes err_Page.htm impossible to write or load. Exactly one
    // request for it may follow the failure, and none may be left pending.
    start();
    // The notice's place leads nowhere: it can be neither written nor loaded.
    ASSERT_TRUE(QFile::link(u"/nonexistent-folder/err_Page.htm"_s, file(u"err_Page.htm"_s)));
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    ASSERT_TRUE(open(page(u"e.htm"_s, linkPage({{u"bad"_s, u"http://127.0.0.1:59999/"_s}}))));
    before.clear();
    QSignalSpy errors(pane(), &platform::BrowserPane::NavigateError);
    click(u"bad"_s);
    // Counts the entries whose first argument ends in err_Page.htm; it is used on both spies.
    auto count = [](const QSignalSpy& spy) {
        int n = 0;
        for (const auto& args : spy)
            n += args.at(0).toString().endsWith(u"/err_Page.htm"_s) ? 1 : 0;
        return n;
    };
    // The notice page was asked for, failed, and no new request waits.
    ASSERT_TRUE(WaitUntil([&] { return count(errors) > 0 && !m_form->errorPagePending(); }));
    settle();
    const int notices = count(before);
    EXPECT_EQ(notices, 1);
}
