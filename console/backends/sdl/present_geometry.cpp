#include "console/backends/sdl/present_geometry.h"
#include <algorithm>

namespace rideo {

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
  return g;
}

WindowSize firstWindow(int usableWidth, int usableHeight) {
  constexpr int StepWidth = 160, StepHeight = 120, LeastSteps = 2;
  // A twentieth of each side is left free, for the window's frame and the desktop around.
  const int steps = std::max(
      LeastSteps, std::min(usableWidth * 19 / 20 / StepWidth, usableHeight * 19 / 20 / StepHeight));
  return {StepWidth * steps, StepHeight * steps};
}
} // namespace Present
} // namespace rideo
