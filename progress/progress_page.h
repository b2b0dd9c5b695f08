#pragma once
#include "progress/progress_figures.h"
#include <string>

namespace rideo {

struct ProgressPage {
  std::string name; // code page 437
  ProgressFigures figures;
  std::string note;   // code page 437; said in the chart in place of the words for no rides
  std::string prompt; // row 25: what a key does, where one is waited for
};

// Draws the page over the whole graphics page, which must be in the 640x200 mode with
// no graphics viewport set.
void drawProgressPage(const ProgressPage& page);
} // namespace rideo
