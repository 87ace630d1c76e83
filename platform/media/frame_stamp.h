// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>

#include <cstdint>
#include <optional>

// A time stamp written into a picture as a row of black and white blocks along its top
// edge, so that it survives encoding and can be read back from the decoded picture: the
// latency measurement's mark. 16-pixel blocks sit on the codec's macroblocks.
namespace platform::media {

inline constexpr int kStampBlock = 16;
inline constexpr int kStampBits = 38; // with two marker blocks: 640 pixels

// Milliseconds of the system clock, modulo the stamp's range.
std::uint64_t StampClockMs();

// Writes the stamp into the luma plane of an 8-bit picture (I420's first plane).
void WriteStamp(std::uint8_t* luma, int stride, int width, int height, std::uint64_t ms);

// Reads a stamp from a decoded picture; nothing when the marker is not there.
std::optional<std::uint64_t> ReadStamp(const QImage& picture);

// Milliseconds from `stamp` to `now`, across the wrap of the stamp's range.
std::uint64_t StampAge(std::uint64_t stamp, std::uint64_t now);

} // namespace platform::media
