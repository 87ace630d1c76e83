// SPDX-License-Identifier: MIT
#include "kiosk/error_page/error_page.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace error_page {

QString FilePath(const QString& programFolder) {
    // QDir::filePath joins the folder and the name with one separator.
    return QDir(programFolder).filePath(u"err_Page.htm"_s);
}

QString Address(const QString& programFolder) {
    QString folder = programFolder;
    folder.replace(u'\\', u'/');
    // Dropping trailing slashes keeps "/opt/my kiosk/" from producing a double slash before the
    // file name.
    while (folder.endsWith(u'/'))
        folder.chop(1);
    // An absolute folder already starts with the slash that completes "file:///".
    if (!folder.startsWith(u'/'))
        folder.prepend(u'/');
    return u"file://"_s + folder + u"/err_Page.htm"_s;
}

// The year is padded to four digits and every other field to two. 2004-07-05 09:05:03 gives
// "2004年07月05日 09時05分03秒".
QString TimeStamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return QString::number(d.year()).rightJustified(4, u'0') + u"年"_s + two(d.month()) + u"月"_s +
           two(d.day()) + u"日 "_s + two(t.hour()) + u"時"_s + two(t.minute()) + u"分"_s +
           two(t.second()) + u"秒"_s;
}

// Works one character at a time, so an existing entity is escaped again: "&amp;" becomes
// "&amp;amp;". Every character other than & < > and " is copied as it is, non-ASCII included.
QString EscapeHtml(const QString& text) {
    QString out;
    // The output is at least as long as the input, so reserving the input length covers text with
    // no escapes.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns a fixed list in which only two entries vary: the escaped address at index 27 and the
// time stamp at index 42. Tests and readers of the page rely on those positions and on the count
// of 49.
QStringList Lines(const QString& failedAddress, const QDateTime& when) {
    // The page as the operators know it, quirks included: line 3 is a garbled meta element
    // and line 42 opens a comment that is never closed, so browsers hide the time stamp.
    return {
        u"<html>"_s,
        u"<head>"_s,
        u"<meta http-equiv=\"; content - language; \" content=\"ja\">"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"Text / html; Charset = shift_jis\">"_s,
        u"<meta name=\"ProgId\" content=\"FrontPage.Editor.Document\">"_s,
        u"<title>PellaroＷｅｂよりお知らせ</title>"_s,
        u"</head>"_s,
        u"<body>"_s,
        u"<div align=\"center\">"_s,
        u"  <center>"_s,
        u"  <table border=\"1\" width=\"100%\" height=\"30%\" bordercolor=\"#FFFFFF\">"_s,
        u"    <tr>"_s,
        u"      <td width=\"898\" height=\"138\" bordercolor=\"#FFFFFF\" "
        u"bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\" bgcolor=\"#FFFFFF\" "
        u"valign=\"bottom\">"_s,
        u"<p align=\"center\"><font size=\"6\">PellaroＷｅｂよりお知らせ</font></p>"_s,
        u"        <p>　</td>"_s,
        u"    </tr>"_s,
        u"  </table>"_s,
        u"  </center>"_s,
        u"</div>"_s,
        u"<hr>"_s,
        u"<div align=\"center\">"_s,
        u"  <center>"_s,
        u"  <table border=\"1\" width=\"100%\" height=\"40%\" bordercolor=\"#FFFFFF\">"_s,
        u"    <tr>"_s,
        u"      <td width=\"892\" height=\"237\" rowspan=\"6\">"_s,
        u"<p align=\"center\"><font size=\"4\">以下のＵＲＬにアクセスできませんでした。</font></p>"_s,
        u"<p align=\"center\">　</p>"_s,
        u"<p align=\"center\"><font size=\"5\">"_s + EscapeHtml(failedAddress) + u"</font></p>"_s,
        u"<p align=\"center\">　</p>"_s,
        u"<p align=\"center\">・ＵＲＬ入力画面からページアドレスを入力した場合、確認の上再度入力して下さい。</p>"_s,
        u"<p align=\"center\">・その他の場合は、戻るボタンにタッチしてやり直してみて下さい。</p>"_s,
        u"<hr>"_s,
        u"      </td>"_s,
        u"    </tr>"_s,
        u"  </table>"_s,
        u"  </center>"_s,
        u"</div>"_s,
        u"<div align=\"right\">"_s,
        u"  <table border=\"1\" width=\"100%\" height=\"30%\" cellspacing=\"1\" "
        u"bordercolor=\"#FFFFFF\">"_s,
        u"    <tr>"_s,
        u"      <td width=\"892\" height=\"115\" valign=\"top\" align=\"right\" "
        u"bordercolor=\"#FFFFFF\" bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\" "
        u"bgcolor=\"#FFFFFF\">"_s,
        u"<p align=\"right\"><font size=\"1\"><!--webbot bot=\"Timestamp\" startspan"_s,
        u"<p align=\"right\"><font size=\"1\">"_s + TimeStamp(when) +
            u"　PellaroＷｅｂ</font></p>"_s,
        u"        <p>　</td>"_s,
        u"    </tr>"_s,
        u"  </table>"_s,
        u"</div>"_s,
        u"</body>"_s,
        u"</html>"_s,
    };
}

// Every line, the last included, gets CR LF before the text is converted as a whole. The file is
// opened with truncation, so each call replaces the previous page rather than adding to it.
bool Write(const QString& programFolder, const QString& failedAddress, const QDateTime& when) {
    QString text;
    for (const QString& line : Lines(failedAddress, when))
        text += line + u"\r\n"_s;
    const QByteArray bytes = platform::toCp932(text);
    QFile file(FilePath(programFolder));
    // Opening fails, and false is returned, when the folder is missing or a directory sits at the
    // file's path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // Success needs every byte written and no error left after close.
    return written && file.error() == QFileDevice::NoError;
}

} // namespace error_page
