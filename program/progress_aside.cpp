#include "program/progress_aside.h"
#include "console/clock.h"
#include "profile/user_file.h"
#include "program/progress_view.h"
#include "ride_log/ride_log.h"

namespace rideo {

void drawProgressAside(const ProgressAside& rider, int view) {
  const std::string today = Clock::today();
  ProgressPage page =
      progressPage(readRideLog(RideLog::FileName, rider.slot), rider.slot, rider.name, today);
  // F2 again shows the training load, and F2 on that the minutes once more.
  page.prompt = view == 0 ? "Press any key to return" : "F2: the minutes   Any other key: return";
  if (view == 0) {
    drawProgressPage(page);
    return;
  }
  LoadPage load = loadPage(
      readRiderLoads(RideLog::FileName, rider.slot, std::string(UserFile::Name)), page, today);
  load.prompt = page.prompt;
  drawLoadPage(load);
}
} // namespace rideo
