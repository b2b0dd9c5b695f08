#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace SixelEncoder {
// A sixel image of `width` by `height` pixels of colours 0 to 15 (row by row), in the
// sixteen colours exactly and exactly as high as asked, drawn from the cursor's cell.
std::string encode(const std::vector<std::uint8_t>& colours, int width, int height);
} // namespace SixelEncoder
