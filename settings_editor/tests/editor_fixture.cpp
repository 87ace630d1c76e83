// SPDX-License-Identifier: MIT
#include "editor_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Writes one empty picture named prefix + number + ".bmp" for each number from first to last into
// folder, padding each number with zeros.
void writeSet(const QString& folder, const QString& prefix, int first, int last) {
    // The pad width is the width of last, but never less than two. For example, last = 8 gives
    // CurBtn01…CurBtn08, last = 252 gives BtnSA201…BtnSA252, and the BtnSA set 1–52 stays at two
    // digits, BtnSA01…BtnSA52.
    const int digits = qMax(2, int(QString::number(last).size()));
    for (int n = first; n <= last; ++n)
        EditorFixture::touch(folder + u'/' + prefix +
                             u"%1.bmp"_s.arg(n, digits, 10, QLatin1Char('0')));
}

} // namespace

// Parent folders are made first because QFile does not create them. Opening WriteOnly creates the
// file or empties an existing one. A failed open is not reported, so a caller that needs the file
// must check that it exists.
void EditorFixture::touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

// Builds the whole tree once, here in the constructor. fields() only computes paths, so a test
// that deletes one of these files changes what every later check of this fixture sees.
EditorFixture::EditorFixture() {
    for (const char16_t* name :
         {u"prog/opt1", u"prog/opt2", u"prog/opt3", u"prog/opt4", u"prog/opt5", u"prog/timeout",
          u"media/dead.bmp", u"media/dead.wav", u"media/click.wav", u"media/page.wav",
          u"media/logo.bmp", u"media/telop.wav", u"atrx/wait.jpg", u"atrx/wait2.jpg",
          u"atrx/atrx.wav", u"ac/Loading17.bmp"})
        touch(path(QString::fromUtf16(name)));
    // The log and call-log fields name folders rather than files, so these are left as empty
    // folders.
    QDir().mkpath(path(u"log"_s));
    QDir().mkpath(path(u"calllog"_s));

    // Several sets can share one folder: main holds four prefixes, url three, kbd two and alpha
    // three, counting the two BtnSA ranges separately.
    writeSet(path(u"main"_s), u"CurBtn"_s, 1, 8);
    writeSet(path(u"main"_s), u"BtnOn"_s, 1, 16);
    writeSet(path(u"main"_s), u"BtnDenb"_s, 1, 16);
    writeSet(path(u"main"_s), u"btnEnb"_s, 1, 16);
    writeSet(path(u"url"_s), u"UrlBtnSS"_s, 1, 12);
    writeSet(path(u"url"_s), u"UrlBtnLL"_s, 1, 2);
    writeSet(path(u"url"_s), u"UrlBtnL"_s, 1, 18);
    writeSet(path(u"kbd"_s), u"kbdBtnSS"_s, 1, 18);
    writeSet(path(u"kbd"_s), u"kbdBtnL"_s, 1, 14);
    writeSet(path(u"alpha"_s), u"BtnSN"_s, 1, 20);
    writeSet(path(u"alpha"_s), u"BtnSA"_s, 1, 52);
    writeSet(path(u"alpha"_s), u"BtnSA"_s, 201, 252);
    writeSet(path(u"mark"_s), u"BtnSK"_s, 1, 64);
    // Makes one ten-picture set per listed character; for 'Z' that is kana/BtnKeyZ01.bmp to
    // kana/BtnKeyZ10.bmp.
    for (QChar c : u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s)
        writeSet(path(u"kana"_s), u"BtnKey"_s + c, 1, 10);
}

// Points every path field at an entry the constructor made. Fields not set here keep the
// EditorFields defaults.
EditorFields EditorFixture::fields() const {
    EditorFields f;
    // Option button i is given prog/opt(i+1), so index 0 names prog/opt1.
    for (int i = 0; i < kOptionButtonCount; ++i)
        f.ShellTxt[i] = path(u"prog/opt%1"_s.arg(i + 1));
    // Logging is switched on, so the check also looks at the log folder set just below.
    f.LogEnb = 1;
    f.txtLogFilePath = path(u"log"_s);
    f.txtDeadEndPic = path(u"media/dead.bmp"_s);
    f.txtDeadEndSnd = path(u"media/dead.wav"_s);
    f.txtBtnClickSnd = path(u"media/click.wav"_s);
    f.txtHPClickSnd = path(u"media/page.wav"_s);
    f.txtTimeOut = path(u"prog/timeout"_s);
    f.txtLogoFile = path(u"media/logo.bmp"_s);
    // LogoAC names a folder, ac, which holds the loading frame Loading17.bmp. LogoFile, by
    // contrast, names a single picture.
    f.txtLogoAC = path(u"ac"_s);
    f.txtMainBtn = path(u"main"_s);
    f.txtUrlBtn = path(u"url"_s);
    f.txtKbdBtn = path(u"kbd"_s);
    f.txtAlphaBtn = path(u"alpha"_s);
    f.txtMarkBtn = path(u"mark"_s);
    f.txtKanaBtn = path(u"kana"_s);
    f.txtTelopWavePath = path(u"media/telop.wav"_s);
    f.txtsrvFilePath = path(u"calllog"_s);
    f.txtATRX_Wait = path(u"atrx/wait.jpg"_s);
    f.txtATRX_Wait2 = path(u"atrx/wait2.jpg"_s);
    f.txtATRX_Wav = path(u"atrx/atrx.wav"_s);
    return f;
}
