// SPDX-License-Identifier: MIT
#include "frame_stamp.h"

#include <chrono>
#include <cstring>

namespace platform::media {
namespace {

// 2^38 ms, roughly 8.7 years, before the stamp clock wraps.
constexpr std::uint64_t kRange = std::uint64_t(1) << kStampBits;
// One white marker block, one black marker block, then 38 bit blocks: 40 blocks of 16 pixels, 640
// pixels in all.
constexpr int kBlocks = kStampBits + 2;

void fillBlock(std::uint8_t* luma, int stride, int x0, int height, std::uint8_t value) {
    // Rows beyond the picture's height are not touched.
    for (int y = 0; y < kStampBlock && y < height; ++y)
        std::memset(luma + y * stride + x0, value, kStampBlock);
}

} // namespace

std::uint64_t StampClockMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) %
           kRange;
}

void WriteStamp(std::uint8_t* luma, int stride, int width, int height, std::uint64_t ms) {
    // A picture too narrow or too short for the whole row is left without a stamp.
    if (width < kBlocks * kStampBlock || height < kStampBlock)
        return;
    // 235 and 16 are the video-range white and black luma levels.
    fillBlock(luma, stride, 0, height, 235);
    fillBlock(luma, stride, kStampBlock, height, 16);
    for (int bit = 0; bit < kStampBits; ++bit) {
        // The most significant bit comes first, in block 2.
        const bool one = (ms >> (kStampBits - 1 - bit)) & 1;
        fillBlock(luma, stride, (bit + 2) * kStampBlock, height, one ? 235 : 16);
    }
}

std::optional<std::uint64_t> ReadStamp(const QImage& picture) {
    if (picture.width() < kBlocks * kStampBlock || picture.height() < kStampBlock)
        return std::nullopt;
    auto bright = [&](int block) {
        // Each block is sampled at its centre (row 8), away from the edges the codec blurs, and
        // counts as bright from grey 128 upwards.
        const QRgb p = picture.pixel(block * kStampBlock + kStampBlock / 2, kStampBlock / 2);
        return qGray(p) >= 128;
    };
    // Without white then black in the first two blocks, the picture carries no stamp.
    if (!bright(0) || bright(1))
        return std::nullopt;
    std::uint64_t ms = 0;
    for (int bit = 0; bit < kStampBits; ++bit)
        ms = (ms << 1) | (bright(bit + 2) ? 1 : 0);
    return ms;
}

std::uint64_t StampAge(std::uint64_t stamp, std::uint64_t now) {
    // Adding kRange first avoids unsigned underflow: stamp kRange-3 and now 5 give 8 ms.
    return (now + kRange - stamp) % kRange;
}

} // namespace platform::media
