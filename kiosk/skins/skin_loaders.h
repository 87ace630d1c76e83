// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"
#include "kiosk/skins/skin_lists.h"

#include <QImage>
#include <QString>

#include <functional>

// The skin loaders: each turns the folder named by one skin key of the settings into the
// picture lists of the kiosk window. They never fail; whether a skin is complete is judged by
// the settings' data-file check afterwards.
namespace skins {

void LoadLogoPicture(SkinLists& lists, KioskSettings& settings);
void LoadLoadingFrames(SkinLists& lists, KioskSettings& settings);
void LoadMainButtonImages(SkinLists& lists, KioskSettings& settings);
void LoadUrlButtonImages(SkinLists& lists, KioskSettings& settings);
void LoadKeyboardFrameImages(SkinLists& lists, KioskSettings& settings);
void LoadAlphaNumImages(SkinLists& lists, KioskSettings& settings);
void LoadMarkImages(SkinLists& lists, KioskSettings& settings);
void LoadKanaKeyImages(SkinLists& lists, KioskSettings& settings);

// Runs the loader of SkinPaths[skinIndex] (skin_path::LogoFile .. skin_path::KanaBtn); the
// settings reader calls it right after storing each skin key. Other indexes do nothing.
void LoadSkin(int skinIndex, SkinLists& lists, KioskSettings& settings);

// The same two logo rules on caller-owned controls, for the settings editor's preview.
// A null image when `path` is empty, missing (letter case ignored) or not a picture.
QImage LoadLogoFile(const QString& path);
// Empties `list`, appends the logo of `logoPath` (or `missingLogo` when it cannot be loaded,
// so that the frames always start at position 2), then the first of loadingNN.bmp/.jpg/.gif
// found in `folder` for NN = 01..40. `beforeEachNumber` runs before each NN when given.
void FillLoadingFrames(PictureList& list, const QString& logoPath, const QString& folder,
                       const QImage& missingLogo,
                       const std::function<void()>& beforeEachNumber = {});

} // namespace skins
