#pragma once

namespace rideo {

// Where the frame goes in the window: the largest 4:3 rectangle, centred (letterboxed).
struct PresentGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowSize {
  int width = 0, height = 0;
};

namespace Present {
PresentGeometry geometry(int outputWidth, int outputHeight);
// The first window: the largest 4:3 size in steps of 160x120 that leaves a margin of the
// display's usable area, and no smaller than 320x240.
WindowSize firstWindow(int usableWidth, int usableHeight);
} // namespace Present
} // namespace rideo
