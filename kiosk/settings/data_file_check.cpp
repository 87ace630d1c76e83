// SPDX-License-Identifier: MIT
#include "kiosk/settings/data_file_check.h"

#include "kiosk/settings/settings_line.h"
#include "platform/file_lookup.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <vector>

using namespace Qt::StringLiterals;

namespace settings {
namespace {

// The lower-cased names of the regular files in one folder, read with one directory
// listing: the skin check asks for about 700 names, and a case-insensitive lookup per name
// would list the folder 700 times.
class FolderNames {
public:
    // Letter case of the folder is resolved once here, so a settings path typed in other case
    // still lists the right directory; a folder that cannot be listed yields no names, and every
    // contains() on it is then false.
    explicit FolderNames(const QString& folder) {
        // An empty folder joins to the root folder, like every other path of the files.
        const QString where = folder.isEmpty() ? u"/"_s : platform::resolvePathCase(folder);
        // QDir::Files leaves out subfolders, and QDir::Hidden keeps dot-named files among the
        // candidates; names are lower-cased when stored, so contains() only has to lower-case the
        // name it is asked for.
        QDirIterator it(where, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            m_names.insert(it.fileName().toLower());
        }
    }
    bool contains(const QString& name) const { return m_names.contains(name.toLower()); }

private:
    QSet<QString> m_names;
};

// The digit width follows `last`, with a floor of two: last 8 and number 3 give "CurBtn03.bmp",
// last 52 and number 5 give "BtnSA05.bmp", last 252 and number 201 give "BtnSA201.bmp".
QString numberedName(const QString& prefix, int number, int last, const QString& extension) {
    const int width = std::max(2, static_cast<int>(QString::number(last).size()));
    return prefix + u"%1"_s.arg(number, width, 10, QLatin1Char('0')) + u'.' + extension;
}

// Stops at the first missing number; a range with first greater than last counts as complete.
bool setComplete(const FolderNames& names, const QString& prefix, int first, int last,
                 const QString& extension) {
    for (int n = first; n <= last; ++n) {
        if (!names.contains(numberedName(prefix, n, last, extension)))
            return false;
    }
    return true;
}

struct ImageSet {
    QString prefix;
    int first;
    int last;
};

struct SkinRow {
    int skinIndex;
    std::vector<ImageSet> sets;
};

// Built on the first call and kept for the program's life. The rows are checked in this order,
// which is not SkinPaths order, so the first failing row is reported by that order.
const std::vector<SkinRow>& skinRows() {
    static const std::vector<SkinRow> rows = [] {
        std::vector<SkinRow> r = {
            {skin_path::MainBtn,
             {{u"CurBtn"_s, 1, 8},
              {u"BtnOn"_s, 1, 16},
              {u"BtnDenb"_s, 1, 16},
              {u"btnEnb"_s, 1, 16}}},
            {skin_path::UrlBtn,
             {{u"UrlBtnSS"_s, 1, 12}, {u"UrlBtnLL"_s, 1, 2}, {u"UrlBtnL"_s, 1, 18}}},
            {skin_path::KbdBtn, {{u"kbdBtnSS"_s, 1, 18}, {u"kbdBtnL"_s, 1, 14}}},
            {skin_path::AlphaNumBtn,
             {{u"BtnSN"_s, 1, 20}, {u"BtnSA"_s, 201, 252}, {u"BtnSA"_s, 1, 52}}},
            {skin_path::KanaBtn, {}},
            {skin_path::MarkBtn, {{u"BtnSK"_s, 1, 64}}},
        };
        // Row 4 is the KanaBtn row, listed with no sets; each of these 35 group characters adds
        // one set, BtnKey1 01..10 through BtnKeyZ 01..10.
        const QString groups = u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
        for (const QChar g : groups)
            r[4].sets.push_back({u"BtnKey"_s + g, 1, 10});
        return r;
    }();
    return rows;
}

// Always returns false, so `return fail(...)` both records the first failure and ends the check.
bool fail(CheckReport* report, CheckStep step, const QString& detail) {
    if (report)
        *report = {step, detail};
    return false;
}

} // namespace

QString JoinPath(const QString& folder, const QString& name) {
    return folder + u'/' + name;
}

// TrimSpaces removes only the space character, so a path padded with tabs keeps them.
bool FileExists(const QString& path) {
    const QString trimmed = TrimSpaces(path);
    return !trimmed.isEmpty() && platform::fileExistsAnyCase(trimmed);
}

bool FolderWritable(const QString& folder) {
    // An empty folder joins to the root folder, as the log writers' paths do.
    const QString resolved = folder.isEmpty() ? u"/"_s : platform::resolvePathCase(folder);
    if (!QFileInfo(resolved).isDir())
        return false;
    // QTemporaryFile replaces the XXXXXX with a unique part, so the probe cannot overwrite a file
    // already in the folder.
    QTemporaryFile probe(JoinPath(resolved, u"test.XXXXXX.txt"_s));
    if (!probe.open())
        return false;
    probe.close();
    // A folder that accepts a new file but refuses to remove it also counts as not writable.
    return probe.remove();
}

bool ImageSetComplete(const QString& folder, const QString& prefix, int first, int last,
                      const QString& extension) {
    return setComplete(FolderNames(folder), prefix, first, last, extension);
}

// Reset first, so a caller sees CheckStep::None with an empty detail after a full pass.
bool CheckDataFiles(const KioskSettings& s, const DataFileContext& ctx, CheckReport* report) {
    if (report)
        *report = {};

    for (const QString& action : s.ButtonAction) {
        if (!TrimSpaces(action).isEmpty() && !FileExists(action))
            return fail(report, CheckStep::ButtonAction, action);
    }

    // Checked even with logging off: switching the log on later must not find a bad folder.
    // An empty LogPath means the program folder, where the log is then written.
    const QString logFolder = TrimSpaces(s.LogPath).isEmpty() && !ctx.programFolder.isEmpty()
                                  ? ctx.programFolder
                                  : s.LogPath;
    // When both LogPath and the program folder are empty, the empty string reaches FolderWritable
    // and the root folder is probed.
    if (!FolderWritable(logFolder))
        return fail(report, CheckStep::LogFolder, logFolder);

    // This array fixes the checking order, so the report names the first failing file in this
    // order, not in MediaPaths index order.
    const QString mediaInOrder[] = {
        s.MediaPaths[media_path::DeadEndPic],  s.MediaPaths[media_path::DeadEndSnd],
        s.MediaPaths[media_path::BtnClickSnd], s.MediaPaths[media_path::HPClickSnd],
        s.MediaPaths[media_path::TimeOutExec], s.SkinPaths[skin_path::LogoFile],
    };
    for (const QString& path : mediaInOrder) {
        if (!TrimSpaces(path).isEmpty() && !FileExists(path))
            return fail(report, CheckStep::MediaFile, path);
    }

    {
        const QString folder = s.SkinPaths[skin_path::LogoAC];
        const FolderNames names(folder);
        bool any = false;
        // One frame of Loading01..Loading30.bmp is enough; the loop ends at the first one found,
        // and numbers get two digits because last is 30.
        for (int n = 1; n <= 30 && !any; ++n)
            any = names.contains(numberedName(u"Loading"_s, n, 30, u"bmp"_s));
        if (!any)
            return fail(report, CheckStep::LoadingFrames, folder);
    }

    // Every set of a row is checked, but only the first incomplete one is kept, as folder + "/" +
    // prefix; the rest of that row's sets change nothing.
    for (const SkinRow& row : skinRows()) {
        const QString folder = s.SkinPaths[static_cast<std::size_t>(row.skinIndex)];
        const FolderNames names(folder);
        QString firstIncomplete;
        for (const ImageSet& set : row.sets) {
            if (!setComplete(names, set.prefix, set.first, set.last, u"bmp"_s) &&
                firstIncomplete.isEmpty())
                firstIncomplete = JoinPath(folder, set.prefix);
        }
        if (!firstIncomplete.isEmpty())
            return fail(report, CheckStep::ImageSets, firstIncomplete);
    }

    // Unlike the access-log folder, an empty call-log folder or telop path means nothing to check.
    if (!ctx.callLogFolder.isEmpty() && !FolderWritable(ctx.callLogFolder))
        return fail(report, CheckStep::CallLogFolder, ctx.callLogFolder);

    if (!ctx.telopSoundPath.isEmpty() && !FileExists(ctx.telopSoundPath))
        return fail(report, CheckStep::TelopSound, ctx.telopSoundPath);

    return true;
}

} // namespace settings
