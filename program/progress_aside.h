#pragma once
#include <string>

namespace rideo {

// F2 while the program waits for an entry: the page of the rider in `slot` (0 before a
// rider is chosen: the rider last ridden), from the log in the current folder.
struct ProgressAside {
  int slot = 0;
  std::string name; // code page 437; empty: as the log has it
};
// View 0 is the minutes, view 1 the training load.
void drawProgressAside(const ProgressAside& rider, int view);
} // namespace rideo
