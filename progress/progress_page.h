#pragma once
#include "progress/progress_figures.h"
#include <string>

struct ProgressPage {
  std::string name; // code page 437
  ProgressFigures figures;
  std::string note;       // code page 437; said in the chart in place of the words for no rides
  bool keyPrompt = false; // row 25 asks for a key
};

// Draws the page over the whole graphics page, which must be in the 640x200 mode with
// no graphics viewport set.
void drawProgressPage(const ProgressPage& page);
