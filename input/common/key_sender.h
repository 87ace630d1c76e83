// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"

class QWidget;

namespace pad {

// Types the strokes into `target` as a hardware keyboard would: Shift down, key down and up,
// Shift up, each as the key event of the Japanese layout. Nothing happens when target is
// null or goes away half-way.
void SendStrokes(QWidget* target, const Strokes& strokes);

} // namespace pad
