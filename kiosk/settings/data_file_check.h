// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"

#include <QString>

// The start-up check of the files a settings file names: the kiosk refuses to start on a
// settings file whose programs, folders or skin pictures are missing, rather than failing
// later in front of a visitor.
namespace settings {

// Values kept by other modules that the check also covers; they are loaded before the
// settings file is read.
struct DataFileContext {
    QString callLogFolder;  // the video-call terminal's log folder; empty is allowed
    QString telopSoundPath; // the telop's wave file; empty is allowed
    QString programFolder;  // where the access log goes when LogPath is empty
};

// Which check failed first, for the operator's diagnosis and for tests.
enum class CheckStep {
    None = 0,      // everything passed
    ButtonAction,  // a program of buttons 10..14 is missing
    LogFolder,     // the access-log folder cannot take a file
    MediaFile,     // DeadEndPic, DeadEndSnd, BtnClickSnd, HPClickSnd, TimeOutExec, LogoFile
    LoadingFrames, // no Loading01..30.bmp in the LogoAC folder
    ImageSets,     // a numbered picture set is incomplete
    CallLogFolder, // the call-log folder cannot take a file
    TelopSound,    // the telop's wave file is missing
};

struct CheckReport {
    CheckStep step = CheckStep::None;
    QString detail; // the path, or for an image set the folder and prefix, at fault
};

// True when `path`, with surrounding spaces removed, is not empty and names an existing
// regular file (letter case of the names ignored).
bool FileExists(const QString& path);

// True when a file can be created in `folder` (letter case ignored) and removed again. A
// file of a unique name is used, so nothing already in the folder is touched.
bool FolderWritable(const QString& folder);

// True when folder/prefix + number + "." + extension exists for every number of
// first..last, numbers written with as many digits as `last` has but at least two, with
// leading zeros. Names are matched without regard to letter case.
bool ImageSetComplete(const QString& folder, const QString& prefix, int first, int last,
                      const QString& extension);

// The start-up data-file check, in its fixed order; the first failing step decides.
bool CheckDataFiles(const KioskSettings& s, const DataFileContext& ctx,
                    CheckReport* report = nullptr);

// folder + "/" + name, as the settings files' paths are joined (an empty folder means the
// root folder, a trailing "/" is harmless).
QString JoinPath(const QString& folder, const QString& name);

} // namespace settings
