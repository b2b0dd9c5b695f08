#pragma once

// Where the frame goes in the window. The 640x400 frame is first enlarged by whole
// numbers (nearest pixel, so every row and column stays the same size) to at least the
// shown size, then brought down smoothly to the 4:3 rectangle: crisp at any size.
struct PresentGeometry {
  int prescaleX = 1, prescaleY = 1;        // whole-number enlargement of the frame
  int x = 0, y = 0, width = 0, height = 0; // the 4:3 rectangle, centred (letterboxed)
};

namespace Present {
PresentGeometry geometry(int outputWidth, int outputHeight);
}
