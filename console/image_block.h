#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace rideo {

// An image block as the graphics page's put takes it: width and height in pixels, then
// each row as planes 0 to 3, a bit a pixel with the leftmost in a byte's top bit, rows of
// whole bytes, two bytes to a word with the low byte first.
namespace ImageBlock {
struct Size {
  int width = 0, height = 0;
};
// The block's size, or nothing when it has no pixels or fewer words than its rows need.
std::optional<Size> sizeOf(std::span<const std::int16_t> words);
// The pixel's value, 0 to 15, in a block that sizeOf accepts.
std::uint8_t valueAt(std::span<const std::int16_t> words, int x, int y);
} // namespace ImageBlock
} // namespace rideo
