#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

namespace KittyEncoder {
// A kitty image of `width` by `height` pixels of colours 0 to 15 (row by row): placed at
// the cursor's cell over `columns` by `rows` cells as image `id`, moving no cursor and
// answering nothing, sent as zlib-compressed RGB in chunks.
std::string encode(const std::vector<std::uint8_t>& colours, int width, int height, int columns,
                   int rows, std::uint32_t id);
std::string deleteImage(std::uint32_t id);
// Takes every kitty image off the screen.
std::string_view deleteAll();
} // namespace KittyEncoder
} // namespace rideo
