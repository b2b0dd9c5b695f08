#pragma once
#include "console/glyphs/font.h"
#include <array>

namespace rideo {

// The glyphs of all 256 codes, made into the build from the console fonts.
namespace FontTables {
extern const std::array<Glyph8x8, 256> glyphs8x8;
extern const std::array<Glyph8x16, 256> glyphs8x16;
} // namespace FontTables
} // namespace rideo
