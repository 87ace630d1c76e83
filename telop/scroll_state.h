// SPDX-License-Identifier: MIT
#pragma once
#include "telop_params.h"

#include <cstdint>

namespace telop {

// Where the text of the caption on screen is, in twips, and how many passes remain. The
// strip widget only draws what this says; every rule about passes lives here.
class ScrollState {
public:
    enum class Outcome { Moved, NextPass, Finished };

    // The first pass starts one twip beyond the strip's right edge.
    ScrollState(const TelopParams& params, int stripWidthTwips, std::int64_t textWidthTwips);

    // One tick: move left by the speed; when the text has left the strip, or `stop` asks
    // for the end, the pass is over. Later passes start one pixel beyond the right edge.
    Outcome Step(bool stop);

    std::int64_t LeftTwips() const { return m_left; }
    std::int64_t TextWidthTwips() const { return m_width; }
    int PassesLeft() const { return m_passesLeft; }
    int StepPixels() const { return m_step; }

private:
    std::int64_t m_left;
    std::int64_t m_width;
    int m_stripWidth;
    int m_passesLeft;
    int m_step;
};

} // namespace telop
