#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

namespace SixelEncoder {
// A colour channel as a sixel colour gives it, in percent, and what a terminal shows of
// that, rounded to the nearest as xterm does: the page's 0xAA comes back as 0xAB.
constexpr int percent(std::uint8_t value) {
  return (value * 100 + 127) / 255;
}
constexpr std::uint8_t shownChannel(std::uint8_t value) {
  return static_cast<std::uint8_t>((percent(value) * 255 + 50) / 100);
}

// A sixel image of `width` by `height` pixels of colours 0 to 15 (row by row), in the
// sixteen colours exactly and exactly as high as asked, drawn from the cursor's cell.
std::string encode(const std::vector<std::uint8_t>& colours, int width, int height);
} // namespace SixelEncoder
} // namespace rideo
