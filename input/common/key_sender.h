// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"

#include <QKeyEvent>

class QWidget;

namespace pad {

// The Qt key a virtual key stands for (Qt::Key_unknown when there is none).
int QtKey(int virtualKey);

// Types the strokes into `target` as a hardware keyboard would: Shift down, key down and up,
// Shift up, each with the text the key types under the Japanese layout. Nothing happens when
// target is null.
void SendStrokes(QWidget* target, const Strokes& strokes);

} // namespace pad
