#pragma once
#include "console/backends/terminal/picture_encoder.h"
#include <array>
#include <cstdint>

namespace rideo {

namespace SymbolFit {
// The character of an ordinary terminal font and the two of the cell's own colours that
// show its 8 by 8 pixels (colours 0 to 15, row by row) with the least error; blocksOnly
// keeps to the half blocks every console font has.
SymbolCell fit(const std::array<std::uint8_t, 64>& pixels, bool blocksOnly);
} // namespace SymbolFit
} // namespace rideo
