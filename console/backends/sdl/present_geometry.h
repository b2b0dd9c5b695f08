#pragma once

// Where the frame goes in the window: the largest 4:3 rectangle, centred (letterboxed).
struct PresentGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

namespace Present {
PresentGeometry geometry(int outputWidth, int outputHeight);
}
