#include "program/program.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/set_aside.h"
#include "profile/user_file.h"
#include "profile/user_profile.h"
#include "program/progress_aside.h"
#include "program/ride_watchers.h"
#include "program/spare_memory.h"
#include "program/spare_memory_watch.h"
#include "rules/day_number.h"
#include "rules/level_table.h"
#include "rules/printable_text.h"
#include "rules/progression.h"
#include "screens/alert_sounds.h"
#include "screens/course_geometry.h"
#include "screens/health_warning.h"
#include "screens/rider_frames.h"
#include "screens/title_screen.h"
#include "screens/workout_screen.h"
#include "users/choose_user.h"
#include "users/edit_profile.h"
#include "users/summary_menu.h"
#include "workout/workout_engine.h"
#include <chrono>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace rideo {

namespace {
constexpr std::int16_t CountDownLength = 15;
// How long the profile's save waits for the watchers to finish with a ride.
constexpr std::chrono::seconds WatchersDrainLimit{5};

// What the entry holds for the whole run.
struct Run {
  LevelTable levels;
  RiderFrames frames{};
  UserProfile profile;
  TrainingPlan plan;
  RideWatchers watchers;
  ProgressAside shown; // whose page F2 shows
};

void startUp(Run& run) {
  showTitleScreen("RIDEOMETRICS", "VERSION 1.0 * AUGUST 1990");
  run.levels.load();
  loadRiderFrames(run.frames[0], run.frames[1], run.frames[2], run.frames[3], WordsPerFrame);
  showHealthWarning();
  drawWorkoutScreen(CourseStart, CourseFinish, 0, run.frames);
  run.profile.slot = chooseUser();
}

void chooseAnotherUser(Run& run) {
  run.shown = {};
  run.profile.slot = chooseUser();
}

// The ride goes on the slot's record as it is now: another copy of the program on this folder
// may have recorded a ride of its own since this one loaded the slot, and the rules then
// give what the two rides one after the other give. A slot that holds a rider of another
// name by now (that copy reset it) is left as it is: the ride was not theirs, and the log
// keeps it without a level after it. `loadedOn` is the day the slot was loaded.
void recordRide(Run& run, DayNumber loadedOn) {
  const std::string rider = run.profile.name;
  const std::string today = Clock::today();
  UserFile::update(run.profile.slot, [&](UserProfile& now) {
    if (now.name != rider)
      return false;
    applyLevelDecay(now, loadedOn);
    recordWorkout(now, run.levels.planFor(now.level), today);
    rideRecorded(run.watchers, now, std::chrono::steady_clock::now() + WatchersDrainLimit);
    run.profile = now;
    return true;
  });
}

// One pass of the main loop; false when the rider chose to leave.
bool pass(Run& run) {
  UserProfile& profile = run.profile;
  UserFile::load(profile.slot, profile);
  run.shown = {profile.slot, profile.name};
  const DayNumber loadedOn = dayNumber(Clock::today());
  applyLevelDecay(profile, loadedOn);
  run.plan = run.levels.planFor(profile.level);
  drawWorkoutScreen(CourseStart, CourseFinish, run.plan.minutes, run.frames);
  Console::setColors(15, 1);
  switch (showSummaryMenu(profile, run.plan)) {
  case MenuChoice::Exit:
    Console::setColors(7, 0);
    Console::clear(ClearScope::Whole);
    return false;
  case MenuChoice::Start:
    countDown(CountDownLength, "Prepare to start...");
    SpareMemory::giveBack();
    runWorkout(rideRider(profile), run.plan, run.frames, run.watchers.observers, run.watchers.figures);
    // What watches the ride has written its end before the profile is saved.
    drainRideWatchers(run.watchers, std::chrono::steady_clock::now() + WatchersDrainLimit);
    recordRide(run, loadedOn);
    break;
  case MenuChoice::Edit:
    chooseEditType(profile);
    UserFile::save(profile.slot, profile);
    break;
  case MenuChoice::Change:
    chooseAnotherUser(run);
    break;
  }
  return true;
}
} // namespace

int runProgram(Backend& backend, RideWatchers watchers, PhonePairing pairing) {
  Devices::Attached attached(backend);
  int status = 0;
  Run run;
  run.watchers = std::move(watchers);
  SpareMemoryWatch spare;
  run.watchers.observers.push_back(&spare);
  try {
    const Keyboard::Aside progress(
        Keys::function(2), [&run](int view) { drawProgressAside(run.shown, view); }, 2);
    // Each time it shows, a new link: the one before serves no more.
    const Keyboard::Aside phones(
        Keys::function(3),
        pairing ? std::function<void(int)>([&pairing](int) { drawPairingPage(pairing()); })
                : std::function<void(int)>{});
    startUp(run);
    while (pass(run)) {
    }
    status = normalEnd();
  } catch (const FatalError& error) {
    status = reportFatal(error);
  } catch (const BreakRequest&) {
    status = reportBreak();
  } catch (const QuitRequest&) {
    status = normalEnd();
  } catch (const std::bad_alloc&) {
    status = reportFatal({"Out of memory", Where::current()});
  } catch (const std::exception&) {
    status = reportFatal({"Internal error", Where::current()});
  }
  backend.restore();
  // A ride cut short by a break or a failure is still handed on as far as it went.
  drainRideWatchers(run.watchers, std::chrono::steady_clock::now() + WatchersDrainLimit);
  // A watcher's failure never stopped a ride; the rider hears of it now.
  for (const std::string& line : rideWatcherFailures(run.watchers))
    std::fprintf(stderr, "rideometrics: %s\n", printableText(line).c_str());
  return status;
}
} // namespace rideo
