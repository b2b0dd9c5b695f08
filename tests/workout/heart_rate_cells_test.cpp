/*
 * Runs whole workouts on the headless backend and checks where a fresh pulse figure appears and
 * that a reading without one changes nothing. The figures callback is asked once per quarter-step;
 * ShownSteps records the screen under the number of tones so far, and an observer collects what
 * was reported. Step i of the observer matches tone count i + 1 on the screen, so steps[480], at
 * 240 s, is seen at 481.
 */
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "workout/workout_engine.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rideo;

namespace {
constexpr Nanos Millis = 1'000'000;
const std::string Heart = "\u2665"; // code page 437's 3

// Padding must count cells, not bytes. A heart and " 142" from column 38 make 44 bytes but 42
// cells, so 38 blanks follow.
std::string rowOf(int column, const std::string& text) {
  std::string row(static_cast<std::size_t>(column - 1), ' ');
  row += text;
  // Heart is three bytes of UTF-8 for one cell.
  const std::size_t cells = row.size() - (row.find(Heart) != std::string::npos ? 2 : 0);
  return row + std::string(80 - cells, ' ');
}

// What the screen looked like while each quarter-step's wait ran, by the tones so far.
struct ShownSteps {
  std::map<std::size_t, std::uint64_t> fingerprints;
  std::map<std::size_t, std::string> row13, row22;
  std::map<std::size_t, int> heartForeground, background;
  // The callback holds `this` and the backend by reference, so the object must stay where it was
  // built while screens are presented.
  explicit ShownSteps(HeadlessBackend& backend) {
    backend.onPresent = [this, &backend](const Screen& screen) {
      const std::size_t step = backend.tones().size();
      fingerprints.try_emplace(step, fingerprint(screen));
      row13.try_emplace(step, backend.row(13));
      row22.try_emplace(step, backend.row(22));
      background.try_emplace(step, screen.background);
      heartForeground.try_emplace(step, heartColour(screen));
    };
  }
  // The colour of the first heart on the screen, or -1 when there is none.
  static int heartColour(const Screen& screen) {
    for (const Cell& cell : screen.cells)
      if (cell.ch == 3)
        return cell.fg;
    return -1;
  }
  // Each byte is mixed in before the multiplication, so the result depends on order as well as
  // content. The version is left out: it may differ between two screens that look alike.
  static std::uint64_t fingerprint(const Screen& screen) {
    std::uint64_t hash = 1469598103934665603u;
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211u; };
    for (const Cell& cell : screen.cells) {
      mix(cell.ch);
      mix(cell.fg);
      mix(cell.bg);
      mix(cell.graphic);
    }
    for (std::uint8_t pixel : screen.pixels)
      mix(pixel);
    mix(screen.background);
    mix(static_cast<std::uint8_t>(screen.cursorRow));
    mix(static_cast<std::uint8_t>(screen.cursorColumn));
    mix(screen.cursorVisible);
    return hash;
  }
};

// The order of members matters: `shown` hooks into run.backend, so `run` must exist first, and the
// hook is set before the constructor draws the screen.
struct HeartRide {
  HeadlessRun run;
  RiderFrames frames = FrameFixtures::colouredFrames();
  ShownSteps shown{run.backend};
  explicit HeartRide(std::int16_t minutes) {
    drawWorkoutScreen(CourseStart, CourseFinish, minutes, frames);
  }
};

struct CountingObserver final : RideObserver {
  std::vector<RideStep> steps;
  void rideStarted(const RideStart&) override {}
  void quarterStep(const RideStep& step) override { steps.push_back(step); }
  void rideEnded(const RideOutcome&) override {}
  void rideRecorded(int) override {}
};
} // namespace

TEST(HeartRateCells, AReadingOfNothingFreshShowsExactlyWhatNoReadingShows) {
  HeartRide plain(2);
  runWorkout({}, {20, 2, 3}, plain.frames);
  HeartRide zero(2);
  int asked = 0;
  runWorkout({}, {20, 2, 3}, zero.frames, {}, [&asked](Nanos) {
    ++asked;
    return FreshFigures{};
  });
  // The ride is 240 s of warm-up, 120 s of workout and 240 s of cool-down, 600 s in steps of half
  // a second.
  EXPECT_EQ(asked, 1200);
  // Comparing the maps compares the screen at each recorded tone count, not just the final one.
  EXPECT_EQ(zero.shown.fingerprints, plain.shown.fingerprints);
  EXPECT_EQ(zero.run.backend.tones().size(), plain.run.backend.tones().size());
}

TEST(HeartRateCells, AFreshFigureStandsOnRowTwentyTwoAndBesideThePulseCheck) {
  HeartRide ride(2);
  CountingObserver observer;
  RideObserver* observers[] = {&observer};
  std::vector<Nanos> askedAt;
  // A strap that measures every other quarter-step: 142 in the warm-up, 150 later.
  const FiguresReading strap = [&askedAt](Nanos now) {
    askedAt.push_back(now);
    FreshFigures figures;
    // The vector has already grown, so odd sizes are the first, third and later odd calls: steps
    // with an even index get a figure, the others none.
    if (askedAt.size() % 2 == 1)
      figures.pulseBpm = FreshFigure{now < 240'000 * Millis ? 142.0 : 150.0, now};
    return figures;
  };
  runWorkout({}, {20, 2, 3}, ride.frames, observers, strap);

  ASSERT_EQ(askedAt.size(), 1200u);
  EXPECT_EQ(askedAt[0], 0);
  EXPECT_EQ(askedAt[1], 500 * Millis);
  ASSERT_EQ(observer.steps.size(), 1200u);
  // The figure must be asked for at the very time the step reports.
  for (std::size_t i = 0; i < observer.steps.size(); ++i)
    ASSERT_EQ(observer.steps[i].monotonic, askedAt[i]) << i;
  EXPECT_EQ(observer.steps[0].bpm, 142);
  // A step without a fresh figure reports 0, not the last one.
  EXPECT_EQ(observer.steps[1].bpm, 0);
  EXPECT_EQ(observer.steps[480].bpm, 150);

  const ShownSteps& shown = ride.shown;
  // The warm-up: centred on row 22 (columns 38 to 42), in the panel's colours.
  EXPECT_EQ(shown.row22.at(1), rowOf(38, Heart + " 142"));
  EXPECT_EQ(shown.heartForeground.at(1), 15);
  EXPECT_EQ(shown.background.at(1), 2);
  EXPECT_EQ(shown.row13.at(1), rowOf(37, "WARM-UP"));
  // A quarter-step without a fresh figure shows none.
  EXPECT_EQ(shown.row22.at(2), rowOf(1, ""));
  EXPECT_EQ(shown.heartForeground.at(2), -1);
  // The pulse check: beside its label from column 47, row 22 left empty.
  EXPECT_EQ(shown.row13.at(481), rowOf(35, "PULSE CHECK " + Heart + " 150"));
  EXPECT_EQ(shown.row22.at(481), rowOf(1, ""));
  EXPECT_EQ(shown.background.at(481), 4);
  EXPECT_EQ(shown.row13.at(483), rowOf(35, "PULSE CHECK " + Heart + " 150"));
  // An even count has no figure, so the label stands alone even between two steps that show one.
  EXPECT_EQ(shown.row13.at(482), rowOf(35, "PULSE CHECK"));
  // An ordinary workout pass and the cool-down go back to row 22.
  EXPECT_EQ(shown.row22.at(485), rowOf(38, Heart + " 150"));
  EXPECT_EQ(shown.row22.at(721), rowOf(38, Heart + " 150"));
  EXPECT_EQ(shown.row13.at(721), rowOf(37, "COOL-DN"));
}
