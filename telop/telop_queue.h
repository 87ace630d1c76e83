// SPDX-License-Identifier: MIT
#pragma once
#include "telop_params.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace telop {

// Waiting telops, first in first out. Each entry keeps the estimate computed when it was
// queued, so the reply total does not change when fonts or the screen change later.
class TelopQueue {
public:
    static constexpr int Capacity = 128;

    struct Entry {
        TelopParams params;
        std::int32_t estimateSeconds = 0;
    };

    // False (and nothing changes) when the queue is full.
    bool Append(const TelopParams& params, std::int32_t estimateSeconds);
    // The head entry's parameters, removed from the queue; nullopt when empty.
    std::optional<TelopParams> TakeHead();
    void Clear() { m_entries.clear(); }

    std::int16_t Count() const { return std::int16_t(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool IsFull() const { return Count() >= Capacity; }
    // Sum of the stored estimates; saturates instead of wrapping.
    std::int32_t TotalSeconds() const;

private:
    std::deque<Entry> m_entries;
};

} // namespace telop
