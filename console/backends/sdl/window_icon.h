#pragma once
#include <cstdint>

namespace rideo {

// The program's icon at one size, square, 0xAARRGGBB row by row: generated at build time
// from the first rider frame, like the installed icons.
extern const int WindowIconSize;
extern const std::uint32_t WindowIconPixels[];
} // namespace rideo
