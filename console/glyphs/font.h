#pragma once
#include <array>
#include <cstdint>

namespace rideo {

// PC code page 437 glyphs; each byte is one pixel row, the most significant bit leftmost.
using Glyph8x8 = std::array<std::uint8_t, 8>;
using Glyph8x16 = std::array<std::uint8_t, 16>;

namespace Font {
// Built into the program; no font file is read.
const Glyph8x8& glyph8x8(std::uint8_t code);
const Glyph8x16& glyph8x16(std::uint8_t code);
} // namespace Font
} // namespace rideo
