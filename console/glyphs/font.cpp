/*
 * Looks glyphs up in the built-in tables; an eight-bit code cannot pass their 256 entries.
 */
#include "console/glyphs/font.h"
#include "console/glyphs/font_tables.h"

namespace rideo {

namespace Font {
const Glyph8x8& glyph8x8(std::uint8_t code) {
  return FontTables::glyphs8x8[code];
}
const Glyph8x16& glyph8x16(std::uint8_t code) {
  return FontTables::glyphs8x16[code];
}
} // namespace Font
} // namespace rideo
