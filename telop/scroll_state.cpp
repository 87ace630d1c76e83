// SPDX-License-Identifier: MIT
#include "scroll_state.h"

#include "estimate.h"

namespace telop {

// The text starts one twip past the strip's right edge. Passes are taken from DisplayCount as
// given, so 0 or a negative count ends after the first pass.
ScrollState::ScrollState(const TelopParams& params, int stripWidthTwips,
                         std::int64_t textWidthTwips)
    : m_left(std::int64_t(stripWidthTwips) + 1), m_width(textWidthTwips),
      m_stripWidth(stripWidthTwips), m_passesLeft(params.DisplayCount),
      m_step(EffectiveSpeed(params.DisplaySpeed)) {}

// Moves by speed × 15 twips. While any of the text lies right of x 0 and no stop is asked, it just
// moved; otherwise a pass is used up. The restart at strip width + 15 puts the text at the edge
// after the next step of speed 1.
ScrollState::Outcome ScrollState::Step(bool stop) {
    m_left -= std::int64_t(m_step) * TwipsPerPixel;
    if (m_left + m_width > 0 && !stop)
        return Outcome::Moved;
    --m_passesLeft;
    if (m_passesLeft <= 0 || stop)
        return Outcome::Finished;
    m_left = std::int64_t(m_stripWidth) + TwipsPerPixel;
    return Outcome::NextPass;
}

} // namespace telop
