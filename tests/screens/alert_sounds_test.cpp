/*
 * Runs the alert sounds on a headless backend that records each tone, each silence and the screen.
 * The tests compare the recorded frequencies, lengths and start times with what countDown,
 * twoToneBeep and warble should queue. Timing matters because these functions return once their
 * last tone is queued, not when it has finished.
 */
#include "console/speaker.h"
#include "screens/alert_sounds.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rideo;

namespace {
// 330 steps for ten ticks make 33 steps a tick, so the 0.3 tick of a warble tone comes to 9.9 and
// is seen as 10.
constexpr std::int64_t TenTickSteps = 330;

std::vector<int> frequencies(const std::vector<ScheduledTone>& tones) {
  std::vector<int> hz;
  for (const ScheduledTone& tone : tones) {
    hz.push_back(tone.requestedHz);
  }
  return hz;
}

// Each tone must start exactly where the one before ends. A list of one tone or none passes, so
// callers check the count as well.
void expectBackToBack(const std::vector<ScheduledTone>& tones) {
  for (std::size_t i = 1; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].start, tones[i - 1].end()) << "tone " << i;
  }
}
} // namespace

TEST(CountDown, PlaysSixteenPairsAndCutsOffTheLastTone) {
  HeadlessRun run;
  drawWorkoutScreen(CourseStart, CourseFinish, 6, FrameFixtures::colouredFrames());
  countDown(15, "Prepare to start...");

  const auto& tones = run.backend.tones();
  // Counting from 15 down to 0 takes 16 rounds of two tones. The check is fatal because tones 30
  // and 31 are indexed below.
  ASSERT_EQ(tones.size(), 32u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].requestedHz, i % 2 == 0 ? 1000 : 500) << i;
    EXPECT_EQ(tones[i].steps, TenTickSteps) << i;
  }
  expectBackToBack(tones);
  // The silence comes as the last 500 Hz tone is queued, in the final step of the 16th
  // 1000 Hz tone: the rider hears 16 tones of 1000 Hz and 15 of 500 Hz.
  ASSERT_EQ(run.backend.silences().size(), 1u);
  const Nanos silence = run.backend.silences().front();
  EXPECT_GE(silence, tones[30].end() - stepsToNanos(1));
  EXPECT_LE(silence, tones[31].start);
  // countDown returns at the moment of the silence, without waiting any longer.
  EXPECT_EQ(run.backend.now(), silence);
}

TEST(CountDown, ShowsTheCentredTextOnRedAndLeavesWhiteOnBlack) {
  HeadlessRun run;
  drawWorkoutScreen(CourseStart, CourseFinish, 6, FrameFixtures::colouredFrames());
  std::uint8_t backgroundWhileBeeping = 0;
  // The hook overwrites the variable at each presented frame, so what remains is the background of
  // the last one.
  run.backend.onPresent = [&](const Screen& screen) { backgroundWhileBeeping = screen.background; };
  countDown(15, "Prepare to start...");

  EXPECT_EQ(backgroundWhileBeeping, 4);
  // The 19 characters leave 61 columns, of which 30 go in front, so the text starts in column 31.
  std::string row13 = std::string(30, ' ') + "Prepare to start...";
  row13 += std::string(80 - row13.size(), ' ');
  EXPECT_EQ(run.row(13), row13);
  EXPECT_EQ(run.screen().cell(13, 31).fg, 15);
  for (int row = 10; row <= 25; ++row) {
    if (row != 13) {
      EXPECT_EQ(run.row(row), std::string(80, ' ')) << row;
    }
  }
  EXPECT_EQ(run.screen().background, 0);
}

// Zero still plays one round, whose second tone is silenced before it can start.
TEST(CountDown, OfZeroLetsOnlyOneToneBeHeard) {
  HeadlessRun run;
  countDown(0, "Go");
  const auto& tones = run.backend.tones();
  ASSERT_EQ(frequencies(tones), (std::vector<int>{1000, 500}));
  ASSERT_EQ(run.backend.silences().size(), 1u);
  EXPECT_LE(run.backend.silences().front(), tones[1].start);
}

TEST(TwoToneBeep, FollowsAToneStillSoundingWithoutAGap) {
  HeadlessRun run;
  // This tone is still sounding when the beep is asked for, so the beep has to queue behind it.
  Speaker::tone(700, 10);
  twoToneBeep(1000, 500);
  const auto& tones = run.backend.tones();
  ASSERT_EQ(frequencies(tones), (std::vector<int>{700, 1000, 500}));
  expectBackToBack(tones);
  EXPECT_EQ(tones[1].steps, TenTickSteps);
  EXPECT_EQ(tones[2].steps, TenTickSteps);
  // It returns once its second tone is queued, before that one starts.
  EXPECT_LE(run.backend.now(), tones[2].start);
  EXPECT_GE(run.backend.now(), tones[1].start);
}

TEST(Warble, SweepsUpToTheBaseAndBackInStepsOfFourHertz) {
  struct Case {
    std::int16_t repeats, baseHz, spanHz;
    std::vector<int> hz;
  };
  // The offset from the base falls from the span by 4 until it would pass minus the span. For a
  // span of 6 it is 6, 2, -2, -6, giving 994, 998, 998, 994: the base itself is only hit when 4
  // divides the span.
  const std::vector<Case> cases = {
      {1, 1000, 6, {994, 998, 998, 994}},
      {2, 1000, 6, {994, 998, 998, 994, 994, 998, 998, 994}},
      {1, 1000, 8, {992, 996, 1000, 996, 992}},
      {1, 1000, 0, {1000}},
      {0, 1000, 6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.repeats) + " x " + std::to_string(c.spanHz));
    HeadlessRun run;
    warble(c.repeats, c.baseHz, c.spanHz);
    EXPECT_EQ(frequencies(run.backend.tones()), c.hz);
  }
}

TEST(Warble, OfTheHealthWarningPlaysTwoSweepsOfShortTones) {
  HeadlessRun run;
  warble(2, 2000, 500);
  const auto& tones = run.backend.tones();
  ASSERT_EQ(tones.size(), 502u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // One sweep runs from offset 500 to -500 in 251 tones, and the remainder restarts it for the
    // second sweep.
    const int offset = 500 - 4 * static_cast<int>(i % 251);
    ASSERT_EQ(tones[i].requestedHz, 2000 - std::abs(offset)) << i;
    ASSERT_EQ(tones[i].steps, 10) << i; // 0.3 tick
  }
  expectBackToBack(tones);
}
