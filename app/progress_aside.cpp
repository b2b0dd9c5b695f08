/*
 * Reads the ride log anew at each call and draws one rider's page from it.
 */
#include "app/progress_aside.h"
#include "app/progress_view.h"
#include "console/clock.h"

void drawProgressAside(const ProgressAside& rider) {
  ProgressPage page =
      progressPage(readRideLog("ridelog.db"), rider.slot, rider.name, Clock::today());
  page.prompt = "Press any key to return";
  drawProgressPage(page);
}
