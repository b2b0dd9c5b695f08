/*
 * Reads size and pixels out of a packed four-plane image. sizeOf must accept a block before
 * valueAt is used, since valueAt does no bounds checks.
 */
#include "console/image_block.h"

namespace rideo {

namespace ImageBlock {
namespace {
constexpr long HeaderBytes = 4;

// Rounds up to whole bytes: a width of 9 takes 2.
int rowBytes(int width) {
  return (width + 7) / 8;
}

std::uint8_t byteAt(std::span<const std::int16_t> words, long offset) {
  const auto word = static_cast<std::uint16_t>(words[static_cast<std::size_t>(offset / 2)]);
  return static_cast<std::uint8_t>(offset % 2 ? word >> 8 : word & 0xFF);
}
} // namespace

std::optional<Size> sizeOf(std::span<const std::int16_t> words) {
  if (words.size() < 2)
    return std::nullopt;
  const Size size{static_cast<std::uint16_t>(words[0]), static_cast<std::uint16_t>(words[1])};
  // A 9 by 2 block needs 4 + 4 * 2 * 2 = 20 bytes, so 10 words. Words beyond that are allowed.
  const long needed = HeaderBytes + 4L * size.height * rowBytes(size.width);
  if (size.width == 0 || size.height == 0 || needed > static_cast<long>(words.size()) * 2)
    return std::nullopt;
  return size;
}

std::uint8_t valueAt(std::span<const std::int16_t> words, int x, int y) {
  const int stride = rowBytes(static_cast<std::uint16_t>(words[0]));
  std::uint8_t value = 0;
  for (int plane = 0; plane < 4; ++plane) {
    // With width 9, pixel (9, 1) in plane 2 lies at 4 + (4 + 2) * 2 + 1 = 17, under mask 0x40.
    const long at = HeaderBytes + (4L * y + plane) * stride + x / 8;
    if (byteAt(words, at) & (0x80 >> (x % 8)))
      value |= static_cast<std::uint8_t>(1 << plane);
  }
  return value;
}
} // namespace ImageBlock
} // namespace rideo
