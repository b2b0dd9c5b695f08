#pragma once
#include "screens/course_geometry.h"
#include <array>
#include <cstdint>
#include <span>

namespace rideo {

// One cyclist picture: an image block (width, height, plane rows) in its words.
using RiderFrame = std::array<std::int16_t, WordsPerFrame>;
using RiderFrames = std::array<RiderFrame, 4>;

// The cyclist's picture file, in the current folder.
inline constexpr const char* RiderPictureFile = "spinloge.pic";

// Fills the four frames, in that order, from the picture file: `wordsPerFrame` values each.
void loadRiderFrames(RiderFrame& frame1, RiderFrame& frame2, RiderFrame& frame3, RiderFrame& frame4,
                     std::int16_t wordsPerFrame);

// The whole frame, so a put can refuse a block that claims more than its words.
inline std::span<const std::int16_t> imageOf(const RiderFrame& frame) {
  return frame;
}
} // namespace rideo
