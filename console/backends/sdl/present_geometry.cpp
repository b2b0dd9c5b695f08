#include "console/backends/sdl/present_geometry.h"
#include "console/backends/sdl/frame_render.h"
#include <algorithm>

namespace Present {
PresentGeometry geometry(int outputWidth, int outputHeight) {
  PresentGeometry g;
  outputWidth = std::max(outputWidth, 4);
  outputHeight = std::max(outputHeight, 3);
  // Largest 4:3 rectangle that fits.
  if (outputWidth * 3 <= outputHeight * 4) {
    g.width = outputWidth;
    g.height = outputWidth * 3 / 4;
  } else {
    g.height = outputHeight;
    g.width = outputHeight * 4 / 3;
  }
  g.x = (outputWidth - g.width) / 2;
  g.y = (outputHeight - g.height) / 2;
  g.prescaleX = std::max(1, (g.width + Frame::Width - 1) / Frame::Width);
  g.prescaleY = std::max(1, (g.height + Frame::Height - 1) / Frame::Height);
  return g;
}
} // namespace Present
