// SPDX-License-Identifier: MIT
#include "print_rules.h"

namespace print_rules {

bool IsPdfDocument(const QString& url) {
    QString address = url;
    address.replace(QStringLiteral("%20"), QStringLiteral(" "));
    // The comparison ignores case, so "doc.Pdf" counts; "doc.pdf%20" becomes "doc.pdf " and does
    // not.
    return address.right(4).toUpper() == QStringLiteral(".PDF");
}

int LimitFor(const QString& url, int pdfTimeOut, int htmlTimeOut) {
    return IsPdfDocument(url) ? pdfTimeOut : htmlTimeOut;
}

QString TimeOutLogText(const QString& url) {
    return (IsPdfDocument(url) ? QStringLiteral("PDF印刷ﾀｲﾑｱｳﾄ")
                               : QStringLiteral("Html印刷ﾀｲﾑｱｳﾄ")) +
           QStringLiteral("    URL= ") + url;
}

QString KestrupArgument(const QString& verb, int seconds) {
    // The verb "ページ設定" with 15 seconds gives "ページ設定,15".
    return verb + u',' + QString::number(seconds);
}

QString KestrupArgument(const QString& verb) {
    return verb;
}

QString KestrupCommandLine(const QString& programFolder, const QString& argument) {
    // The folder and argument are joined with one space, so a folder name that contains spaces
    // cannot be told apart from the argument here.
    return programFolder + QStringLiteral("/Kestrup ") + argument;
}

} // namespace print_rules
