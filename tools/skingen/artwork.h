// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>

// The larger pictures of the program folder: logo, loading animation, call screen background
// and the print window's screens.
namespace skingen {

constexpr int kLoadingFrames = 12;

QImage paintLogo();              // 150 x 80, the logo area above the menu
QImage paintLoadingFrame(int i); // 150 x 80, frame i of kLoadingFrames: a turning spinner
QImage paintCallBackground();    // 871 x 769, the call screen (the browser frame's area)
// 1024 x 768, the attract screen's pictures: waiting for a touch, and just touched.
QImage paintAttractScreen(bool touched);
QImage paintPrintScreen(int n); // 印刷確認NN: 0..2 confirm, 3..4 error, 5 printing

} // namespace skingen
