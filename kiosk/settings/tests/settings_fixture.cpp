// SPDX-License-Identifier: MIT
#include "settings_fixture.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace settings_fixture {
namespace {

// Appends prefix, number and ".bmp" for first through last inclusive. The number is zero-padded to
// at least two digits, or to the digit count of last if that is larger. So (curBtn, 1, 8) gives
// curBtn01.bmp to curBtn08.bmp, and (BtnSA, 201, 252) gives BtnSA201.bmp to BtnSA252.bmp.
void addSet(QStringList& names, const QString& prefix, int first, int last) {
    const int width = std::max(2, static_cast<int>(QString::number(last).size()));
    for (int n = first; n <= last; ++n)
        names << prefix + u"%1.bmp"_s.arg(n, width, 10, QLatin1Char('0'));
}

} // namespace

// This goes through writeBytes, so it also creates missing parent folders and empties a file that
// already exists.
void touch(const QString& path) {
    writeBytes(path, QByteArray());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // The parent folder is made first so callers can name files deep in a tree that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_* in a void helper returns only from the helper. The failure is recorded, but the
    // calling test keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Any index outside MainBtn..KanaBtn falls to the default branch and gets an empty list, so the
// logo and loading entries need no pictures here.
QStringList requiredNames(int skinIndex) {
    QStringList names;
    switch (skinIndex) {
    case skin_path::MainBtn:
        // The painters spell these differently from the check; case must not matter.
        addSet(names, u"curBtn"_s, 1, 8);
        addSet(names, u"btnOn"_s, 1, 16);
        addSet(names, u"btnDEnb"_s, 1, 16);
        addSet(names, u"btnEnb"_s, 1, 16);
        break;
    case skin_path::UrlBtn:
        addSet(names, u"UrlBtnSS"_s, 1, 12);
        addSet(names, u"UrlBtnLL"_s, 1, 2);
        addSet(names, u"UrlBtnL"_s, 1, 18);
        break;
    case skin_path::KbdBtn:
        addSet(names, u"kbdBtnSS"_s, 1, 18);
        addSet(names, u"kbdBtnL"_s, 1, 14);
        break;
    case skin_path::AlphaNumBtn:
        addSet(names, u"BtnSN"_s, 1, 20);
        // Both BtnSA runs use one prefix, but their pad widths differ (three digits against two),
        // so no name appears twice.
        addSet(names, u"BtnSA"_s, 201, 252);
        addSet(names, u"BtnSA"_s, 1, 52);
        break;
    case skin_path::MarkBtn:
        addSet(names, u"BtnSK"_s, 1, 64);
        break;
    case skin_path::KanaBtn:
        // The 35 characters (nine digits and 26 letters) each get BtnKey plus the character,
        // numbered 01 to 10, which makes 350 names.
        for (const QChar g : u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s)
            addSet(names, u"BtnKey"_s + g, 1, 10);
        break;
    default:
        break;
    }
    return names;
}

// The logo file and one loading frame are created first. Then each folder from MainBtn to KanaBtn
// is filled with every required name. Slots LogoFile and LogoAC of folders receive the logo file
// path and the loading folder, so the whole array lines up with the skin_path indices that
// settingsFor and settingsFileFor copy from.
SkinTree writeFullSkin(const QString& root) {
    SkinTree t;
    t.logoFile = root + u"/logo/Logo.bmp"_s;
    touch(t.logoFile);
    t.loadingFolder = root + u"/loading"_s;
    touch(t.loadingFolder + u"/Loading01.bmp"_s);
    // The array is indexed by skin_path value; the loop reads only the MainBtn..KanaBtn slots.
    const QString folderNames[8] = {QString(), QString(),  u"main"_s, u"url"_s,
                                    u"kbd"_s,  u"alpha"_s, u"mark"_s, u"kana"_s};
    for (int i = skin_path::MainBtn; i <= skin_path::KanaBtn; ++i) {
        t.folders[i] = root + u'/' + folderNames[i];
        QDir().mkpath(t.folders[i]);
        for (const QString& name : requiredNames(i))
            touch(t.folders[i] + u'/' + name);
    }
    t.folders[skin_path::LogoFile] = t.logoFile;
    t.folders[skin_path::LogoAC] = t.loadingFolder;
    return t;
}

// All eight folders entries are copied into SkinPaths by index. Every other field keeps its
// KioskSettings default.
KioskSettings settingsFor(const SkinTree& skin, const QString& logFolder) {
    KioskSettings s;
    s.LogPath = logFolder;
    for (int i = 0; i < 8; ++i)
        s.SkinPaths[static_cast<std::size_t>(i)] = skin.folders[i];
    return s;
}

// The output order is LogPath, then one line per skin key by index, then extraLines, so an extra
// line that repeats a key comes later and is read later. Each key keeps its trailing space because
// the reader ends a key at the first space. Every line, the last included, ends in CR LF before
// encoding.
QByteArray settingsFileFor(const SkinTree& skin, const QString& logFolder,
                           const QStringList& extraLines) {
    const QString keys[8] = {u"LogoFile "_s, u"LogoAC "_s,      u"MainBtn "_s, u"UrlBtn "_s,
                             u"KbdBtn "_s,   u"AlphaNumBtn "_s, u"MarkBtn "_s, u"KanaBtn "_s};
    QStringList lines;
    lines << u"LogPath : "_s + logFolder;
    for (int i = 0; i < 8; ++i)
        lines << keys[i] + u": "_s + skin.folders[i];
    lines << extraLines;
    return platform::toCp932(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

} // namespace settings_fixture
