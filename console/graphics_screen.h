#pragma once
#include "console/where.h"
#include <cstdint>
#include <span>

namespace rideo {

enum class PutMode { Xor };

// The 640x200 sixteen-colour page. Coordinates are relative to the viewport's origin;
// reals round to the nearest integer.
namespace GraphicsScreen {
void enter(Where where = Where::current());
void setViewport(int x1, int y1, int x2, int y2, int fillColour, Where where = Where::current());
void fillBox(float x1, float y1, float x2, float y2, int colour, Where where = Where::current());
void line(float x1, float y1, float x2, float y2, int colour, std::uint16_t pattern,
          Where where = Where::current());
// `image` holds one image block: width, height, then the plane rows, low byte first.
void putImage(float x, float y, std::span<const std::int16_t> image, PutMode mode,
              Where where = Where::current());
} // namespace GraphicsScreen
} // namespace rideo
