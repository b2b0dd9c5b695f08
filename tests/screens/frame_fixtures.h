#pragma once
#include "screens/rider_frames.h"
#include <cstdint>
#include <vector>

using namespace rideo;

namespace FrameFixtures {
// A frame of `width` by `height` pixels, every pixel of `value`.
inline RiderFrame solidFrame(int width, int height, int value) {
  RiderFrame frame{};
  frame[0] = static_cast<std::int16_t>(width);
  frame[1] = static_cast<std::int16_t>(height);
  const int rowBytes = (width + 7) / 8;
  std::vector<std::uint8_t> bytes;
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < rowBytes; ++b) {
        const int bitsLeft = width - 8 * b;
        const auto mask = static_cast<std::uint8_t>(bitsLeft >= 8 ? 0xFF : 0xFF << (8 - bitsLeft));
        bytes.push_back((value >> plane) & 1 ? mask : 0);
      }
    }
  }
  for (std::size_t i = 0; i < bytes.size() && 2 + i / 2 < frame.size(); ++i) {
    const auto word = static_cast<std::uint16_t>(frame[2 + i / 2]);
    const auto shifted = static_cast<std::uint16_t>(i % 2 ? bytes[i] << 8 : bytes[i]);
    frame[2 + i / 2] = static_cast<std::int16_t>(word | shifted);
  }
  return frame;
}

// Four frames told apart by their colour: on the blue course they show as 3, 6, 12 and 13.
constexpr int CourseColour = 1;
constexpr int ShownColour[4] = {3, 6, 12, 13};
inline RiderFrames colouredFrames(int width = 8, int height = 4) {
  RiderFrames frames;
  for (int i = 0; i < 4; ++i) {
    frames[i] = solidFrame(width, height, ShownColour[i] ^ CourseColour);
  }
  return frames;
}
} // namespace FrameFixtures
