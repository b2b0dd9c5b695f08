#include "program/progress_aside.h"
#include "program/progress_view.h"
#include "console/clock.h"
#include "ride_log/ride_log.h"

void drawProgressAside(const ProgressAside& rider) {
  ProgressPage page = progressPage(readRideLog(RideLog::FileName, rider.slot), rider.slot,
                                   rider.name, Clock::today());
  page.prompt = "Press any key to return";
  drawProgressPage(page);
}
