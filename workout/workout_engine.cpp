#include "workout/workout_engine.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "console/speaker.h"
#include "screens/course_geometry.h"
#include "workout/distance.h"
#include "workout/pacing.h"
#include "workout/phase_panel.h"
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace {
struct PhaseRow {
  std::string_view label;
  int background;
  std::array<int, 4> toneHz; // by quarter-step
  float toneTicks;
};

constexpr PhaseRow WarmUp{"WARM-UP", 2, {50, 50, 50, 50}, 1};
constexpr PhaseRow Ordinary{"WORKOUT", 5, {50, 50, 50, 50}, 1};
constexpr PhaseRow PulseCheck{"PULSE CHECK", 4, {1000, 500, 1000, 500}, 10};
constexpr PhaseRow CoolDown{"COOL-DN", 2, {50, 50, 50, 50}, 1};

constexpr int PanelForeground = 15;
constexpr std::string_view Escape = "\x1b";

struct Ride {
  const TrainingPlan& plan;
  const RiderFrames& frames;
  double courseX = 0.0;
  double stepDx = 0.0;
  float elapsedSeconds = 0.0f;
  float meters = 0.0f;
};

// Plan arithmetic is 16-bit: a result out of range overflows rather than wraps.
std::int16_t checked16(int value) {
  if (value < -32768 || value > 32767) {
    fail("Overflow", Where::current());
  }
  return static_cast<std::int16_t>(value);
}

double stepDxFor(std::int16_t minutes) {
  const std::int16_t quarterSteps = checked16(120 * checked16(minutes + 8));
  if (quarterSteps == 0) {
    fail("Division by zero", Where::current());
  }
  return CourseLength / static_cast<double>(quarterSteps);
}

// Quarter-step q (1 to 4) erases frame q - 1 (the fourth for q = 1) and draws frame q.
bool quarterStep(Ride& ride, const PhaseRow& row, int q) {
  const RiderFrame& erased = ride.frames[static_cast<std::size_t>((q + 2) % 4)];
  const RiderFrame& drawn = ride.frames[static_cast<std::size_t>(q - 1)];
  GraphicsScreen::putImage(static_cast<float>(ride.courseX), CourseY, imageOf(erased),
                           PutMode::Xor);
  ride.courseX += ride.stepDx;
  ride.elapsedSeconds += 0.5f;
  ride.meters = distanceMeters(ride.plan.speed, ride.elapsedSeconds);
  GraphicsScreen::putImage(static_cast<float>(ride.courseX), CourseY, imageOf(drawn), PutMode::Xor);
  showPhasePanel(PanelForeground, row.background, row.label, ride.plan.speed, ride.elapsedSeconds,
                 ride.meters);
  Speaker::tone(row.toneHz[static_cast<std::size_t>(q - 1)], row.toneTicks);
  return paceWait(0.5f) == Escape;
}

// Each of these gives true when Esc stopped the ride.
bool pass(Ride& ride, const PhaseRow& row) {
  for (int q = 1; q <= 4; ++q) {
    if (quarterStep(ride, row, q)) {
      return true;
    }
  }
  return false;
}

bool isPulseCheck(float elapsedSeconds) {
  const auto whole = static_cast<std::int32_t>(std::nearbyint(elapsedSeconds));
  return whole % 120 == 0;
}

// The pass counter is a single-precision real, as the phase lengths are counted in it.
bool phase(Ride& ride, const PhaseRow& row, std::int16_t seconds) {
  for (float counter = 1; counter <= seconds; counter += 2) {
    if (pass(ride, row)) {
      return true;
    }
  }
  return false;
}

bool workoutPhase(Ride& ride) {
  const std::int16_t seconds = checked16(60 * ride.plan.minutes);
  for (float counter = 1; counter <= seconds; counter += 2) {
    const PhaseRow& row = isPulseCheck(ride.elapsedSeconds) ? PulseCheck : Ordinary;
    if (pass(ride, row)) {
      return true;
    }
  }
  return false;
}
} // namespace

void runWorkout(const TrainingPlan& plan, const RiderFrames& frames) {
  Ride ride{plan, frames};
  ride.stepDx = stepDxFor(plan.minutes);
  // Esc skips the rest of its phase and every later one.
  if (!phase(ride, WarmUp, 240) && !workoutPhase(ride)) {
    phase(ride, CoolDown, 240);
  }
  Console::setColors(7, 0);
}
