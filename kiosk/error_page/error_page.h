// SPDX-License-Identifier: MIT
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The kiosk's own notice for a page that could not be reached, written into the program
// folder and shown in place of anything the browser engine would say.
namespace error_page {

// program folder + "/err_Page.htm".
QString FilePath(const QString& programFolder);
// The file as an address: "file://" + folder + "/err_Page.htm", spaces left as they are.
QString Address(const QString& programFolder);

// "2004年07月15日 09時05分03秒".
QString TimeStamp(const QDateTime& when);

// Makes text safe to place between tags: & < > and " become entities.
QString EscapeHtml(const QString& text);

// The 49 lines of the page, without line ends. The failed address is escaped: it comes
// from the network or a page and must not become markup inside a page of the kiosk's own
// folder, where script may drive the kiosk.
QStringList Lines(const QString& failedAddress, const QDateTime& when);

// Rewrites the file in code page 932 with CR LF line ends. False when it could not be
// written completely; the previous file may then be left as it was.
bool Write(const QString& programFolder, const QString& failedAddress, const QDateTime& when);

} // namespace error_page
