#pragma once
#include "console/backend/screen.h"
#include "progress/load_figures.h"
#include "progress/progress_page.h"
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// rideometrics --progress: the page of one rider from the log, in the terminal, a window
// or a PNG file.
struct ProgressRequest {
  std::string logFile;
  int rider = 0;           // 0: the rider of the last logged ride
  std::string pngFile;     // empty: shown, not written
  std::string today;       // MM-DD-YYYY
  bool window = false;     // shown in a window until a key is pressed
  bool load = false;       // the page's second view, the training load
  std::string profileFile; // the riders' ages, for the estimates of their hearts
};

struct ProgressOutcome {
  int status = 0;
  std::string error; // for standard error when the status is not 0
};

// The page drawn on a screen of its own, without any device.
Screen progressScreen(const ProgressPage& page);
Screen loadScreen(const LoadPage& page);
// The screen as the window shows it, at width x height: 8-bit RGB, rows top to bottom.
std::vector<std::uint8_t> windowPicture(const Screen& screen, int width, int height);

// The page in the terminal on standard output, in a window or in the PNG file; the log
// that cannot be read is the error.
ProgressOutcome progressCommand(const ProgressRequest& request);

// The size of the PNG: the window's 4:3 at twice the page's width.
constexpr int ProgressPngWidth = 1280, ProgressPngHeight = 960;
} // namespace rideo
