// SPDX-License-Identifier: MIT
#include "kiosk/skins/skin_loaders.h"

#include "kiosk/skins/builtin_pictures.h"
#include "kiosk/skins/folder_index.h"
#include "kiosk/skins/skin_sets.h"
#include "platform/file_lookup.h"

#include <QImageReader>

SkinLists::SkinLists() {
    // Every SkinLists starts with the built-in logo at position 1 of ilLogoErr, which
    // replacementLogo reads back.
    ilLogoErr.append(skins::ReplacementLogo());
}

namespace skins {
namespace {

// Decodes one picture file. The format named by the extension is tried first (no probing of
// every plugin for the ~700 buttons), the content decides when the name lies.
QImage readPicture(const QString& path, const char* format = nullptr) {
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path, format ? QByteArray(format) : QByteArray());
    // A given format is trusted; the probing reader runs only when that decode fails, for example
    // a JPEG saved under a .bmp name.
    reader.setDecideFormatFromContent(format == nullptr);
    QImage image = reader.read();
    if (image.isNull() && format) {
        QImageReader probe(path);
        probe.setDecideFormatFromContent(true);
        image = probe.read();
    }
    return image;
}

// The logo held in ilLogoErr is used; a fresh one is painted only if that list has been cleared.
QImage replacementLogo(const SkinLists& lists) {
    const QImage builtIn = lists.ilLogoErr.at(1);
    return builtIn.isNull() ? ReplacementLogo() : builtIn;
}

// Fills one list from a numbered set. A picture only lands at the position right after the
// list's last one, so the list keeps the unbroken run from 01 up to the first gap; once the
// run is broken nothing later can land and the remaining files are not even decoded.
void loadNumberedSet(const FolderIndex& folder, PictureList& list, QStringView prefix, int count,
                     int positionOffset) {
    for (int number = 1; number <= count; ++number) {
        // Stops when the next picture would not land right after the list's last one. With offset
        // 10 and a list of 9 pictures, 1 + 10 is not 10, so nothing loads.
        if (number + positionOffset != list.count() + 1)
            return;
        const QString path = folder.find(numberedFileName(prefix, number));
        if (path.isEmpty())
            return;
        // A file that fails to decode gives a null image, which insertAt refuses, so an unreadable
        // file ends the run like a missing one.
        if (!list.insertAt(number + positionOffset, readPicture(path, "bmp")))
            return;
    }
}

void loadSets(SkinLists& lists, const QString& folder, const std::vector<NumberedSet>& sets) {
    // All target lists are cleared before any set loads, because sets that share a list depend on
    // the count check; one folder listing serves every set.
    for (const NumberedSet& set : sets)
        (lists.*set.list).clear();
    const FolderIndex index(folder);
    for (const NumberedSet& set : sets)
        loadNumberedSet(index, lists.*set.list, set.prefix, set.count, set.positionOffset);
}

} // namespace

QImage LoadLogoFile(const QString& path) {
    if (path.trimmed().isEmpty())
        return QImage();
    return readPicture(platform::resolvePathCase(path));
}

void FillLoadingFrames(PictureList& list, const QString& logoPath, const QString& folder,
                       const QImage& missingLogo, const std::function<void()>& beforeEachNumber) {
    list.clear();
    const QImage logo = LoadLogoFile(logoPath);
    // Position 1 is the logo, or else missingLogo; if missingLogo is null, append refuses it and
    // the frames start at position 1.
    list.append(logo.isNull() ? missingLogo : logo);

    const FolderIndex index(folder);
    static constexpr struct {
        QStringView extension;
        const char* format;
    } kinds[] = {{u".bmp", "bmp"}, {u".jpg", "jpeg"}, {u".gif", "gif"}};
    // Every number up to kLoadingFrameMax is tried, so a gap only skips that frame; for each
    // number, the first extension found wins, in the order bmp, jpg, gif.
    for (int number = 1; number <= kLoadingFrameMax; ++number) {
        // The callback runs once for each number, whether or not a file exists.
        if (beforeEachNumber)
            beforeEachNumber();
        for (const auto& kind : kinds) {
            const QString path = index.find(numberedFileName(u"loading", number, kind.extension));
            if (path.isEmpty())
                continue;
            // A frame that fails to decode is refused by append, and the other extensions are not
            // tried for that number.
            list.append(readPicture(path, kind.format));
            break;
        }
    }
}

// An empty path leaves no logo. A path that does not decode shows the replacement logo and is
// cleared in the settings.
void LoadLogoPicture(SkinLists& lists, KioskSettings& settings) {
    QString& path = settings.SkinPaths[skin_path::LogoFile];
    if (path.trimmed().isEmpty()) {
        lists.logo = QImage();
        return;
    }
    lists.logo = LoadLogoFile(path);
    if (lists.logo.isNull()) {
        lists.logo = replacementLogo(lists);
        // With the path cleared, a later LoadLoadingFrames finds no logo file and puts the
        // replacement logo at position 1.
        path.clear();
    }
}

void LoadLoadingFrames(SkinLists& lists, KioskSettings& settings) {
    FillLoadingFrames(lists.ilLogo, settings.SkinPaths[skin_path::LogoFile],
                      settings.SkinPaths[skin_path::LogoAC], replacementLogo(lists));
}

void LoadMainButtonImages(SkinLists& lists, KioskSettings& settings) {
    loadSets(lists, settings.SkinPaths[skin_path::MainBtn], mainButtonSets());
}

void LoadUrlButtonImages(SkinLists& lists, KioskSettings& settings) {
    loadSets(lists, settings.SkinPaths[skin_path::UrlBtn], urlButtonSets());
}

void LoadKeyboardFrameImages(SkinLists& lists, KioskSettings& settings) {
    loadSets(lists, settings.SkinPaths[skin_path::KbdBtn], keyboardFrameSets());
}

void LoadAlphaNumImages(SkinLists& lists, KioskSettings& settings) {
    loadSets(lists, settings.SkinPaths[skin_path::AlphaNumBtn], alphaNumSets());
}

void LoadMarkImages(SkinLists& lists, KioskSettings& settings) {
    loadSets(lists, settings.SkinPaths[skin_path::MarkBtn], markSets());
}

void LoadKanaKeyImages(SkinLists& lists, KioskSettings& settings) {
    // Every kana list is cleared first, and one folder listing serves the sets, which load in
    // kanaSets order.
    for (PictureList& list : lists.ilKey)
        list.clear();
    const FolderIndex index(settings.SkinPaths[skin_path::KanaBtn]);
    // All hiragana groups come first: a katakana group lands only on a complete first ten.
    for (const KanaSet& set : kanaSets())
        loadNumberedSet(index, lists.ilKey[std::size_t(set.listIndex)], set.prefix, kKanaGroupSize,
                        set.positionOffset);
}

// Dispatches one skin path index to its loader; an unknown index does nothing.
void LoadSkin(int skinIndex, SkinLists& lists, KioskSettings& settings) {
    switch (skinIndex) {
    case skin_path::LogoFile:
        return LoadLogoPicture(lists, settings);
    case skin_path::LogoAC:
        return LoadLoadingFrames(lists, settings);
    case skin_path::MainBtn:
        return LoadMainButtonImages(lists, settings);
    case skin_path::UrlBtn:
        return LoadUrlButtonImages(lists, settings);
    case skin_path::KbdBtn:
        return LoadKeyboardFrameImages(lists, settings);
    case skin_path::AlphaNumBtn:
        return LoadAlphaNumImages(lists, settings);
    case skin_path::MarkBtn:
        return LoadMarkImages(lists, settings);
    case skin_path::KanaBtn:
        return LoadKanaKeyImages(lists, settings);
    default:
        return;
    }
}

} // namespace skins
