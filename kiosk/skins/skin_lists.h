// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/skins/picture_list.h"

#include <array>

// Every picture the kiosk's windows draw buttons from; the windows never read files.
// All lists start empty except ilLogoErr, which holds the built-in replacement logo.
struct SkinLists {
    SkinLists();

    PictureList ilEnb, ilOn, ilDEnb, ilCur;        // menu buttons, cursor pad
    PictureList urlilBtnSS, urlilBtnL, urlilBtnLL; // URL window
    PictureList kbdilBtnSS, kbdilBtnL;             // keyboard window frame
    PictureList ilBtnSA, ilBtnSA2, ilBtnSN;        // letters, capitals, digits
    PictureList ilBtnSK;                           // symbols
    std::array<PictureList, 18> ilKey;             // kana groups: ilKey[0] is ilKey1
    PictureList ilLogo;                            // logo, then the loading frames
    PictureList ilLogoErr;                         // the built-in replacement logo
    QImage logo;                                   // the picture of imgLogo
};
