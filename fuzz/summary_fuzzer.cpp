#include "console/backends/headless/headless_backend.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "profile/user_record.h"
#include "rules/day_number.h"
#include "rules/level_table.h"
#include "rules/progression.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/support/safe_text.h"
#include "users/summary_menu.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace rideo;

namespace {
// A plain 8 by 4 resting rider, so that the workout screen draws.
RiderFrames plainFrames() {
  RiderFrames frames{};
  for (RiderFrame& frame : frames) {
    frame[0] = 8;
    frame[1] = 4;
  }
  return frames;
}
} // namespace

// Any 74 bytes as a stored record, shown as one pass of the main loop shows it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UserRecord record;
  std::copy_n(data, std::min(size, record.bytes.size()), record.bytes.begin());
  UserProfile profile;
  UserRecord::decode(record, profile);
  // Every byte is kept, so the profile encodes back to the same record.
  if (UserRecord::encode(profile).bytes != record.bytes)
    std::abort();

  static const RiderFrames frames = plainFrames();
  static const LevelTable levels = [] {
    LevelTable table;
    table.load();
    return table;
  }();

  HeadlessBackend backend;
  backend.type("x\r");
  Devices::Attached attached(backend);
  try {
    applyLevelDecay(profile, dayNumber(Clock::today()));
    const TrainingPlan plan = levels.planFor(profile.level);
    drawWorkoutScreen(CourseStart, CourseFinish, plan.minutes, frames);
    Console::setColors(15, 1);
    if (showSummaryMenu(profile, plan) != MenuChoice::Exit)
      std::abort();
  } catch (const FatalError& error) {
    std::fprintf(stderr, "fatal: %s\n", error.message.c_str());
    std::abort();
  } catch (const HeadlessBackend::ScriptEnded&) {
    std::fprintf(stderr, "the menu did not take x\n");
    std::abort();
  }
  for (int row = 1; row <= Screen::Rows; ++row)
    if (!isSafeText(backend.row(row)))
      std::abort();
  return 0;
}
