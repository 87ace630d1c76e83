// SPDX-License-Identifier: MIT
#include "telop_queue.h"

#include <limits>

namespace telop {

// Holds waiting captions in a deque, oldest first. Append refuses once Count reaches Capacity, and
// TakeHead moves the head's parameters out before popping it. TotalSeconds sums the stored
// estimates in 64 bits and clamps the sum to the int32 range, so two entries of 2^31 − 1 report
// 2^31 − 1.
bool TelopQueue::Append(const TelopParams& params, std::int32_t estimateSeconds) {
    if (IsFull())
        return false;
    m_entries.push_back({params, estimateSeconds});
    return true;
}

std::optional<TelopParams> TelopQueue::TakeHead() {
    if (m_entries.empty())
        return std::nullopt;
    TelopParams head = std::move(m_entries.front().params);
    m_entries.pop_front();
    return head;
}

std::int32_t TelopQueue::TotalSeconds() const {
    std::int64_t total = 0;
    for (const Entry& e : m_entries)
        total += e.estimateSeconds;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(total, lo, hi));
}

} // namespace telop
