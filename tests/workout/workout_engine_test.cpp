/*
 * Rides complete workouts on a headless backend and checks the tones, panel text, course pixels
 * and clock that result. A Ride draws the screen, keeps a copy of the course and notes the start
 * time; keys are scheduled on the backend before runWorkout is called, since that call returns
 * only when the ride is over. What happens in between is recovered from the list of tones, one for
 * each quarter-step, and from a PanelLog, which must be attached before the ride. Expected courses
 * are computed by repeating the exclusive-or of the frame puts on the saved copy.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "screens/alert_sounds.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_paths.h"
#include "workout/workout_engine.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rideo;

namespace {
constexpr Nanos Millis = 1'000'000;
// Both are screen rows and both belong to the course, so the band is 51 rows high.
constexpr int CourseTop = 10, CourseBottom = 60;
constexpr int FrameY = CourseTop + 4;
constexpr int Course = FrameFixtures::CourseColour;
using FrameFixtures::ShownColour;

// A row of nothing but spaces gives an empty string, which is how the blank speed and meters rows
// of a zero plan are matched.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct PanelView {
  std::string label, speed, seconds, meters;
  int background = -1;
  friend bool operator==(const PanelView&, const PanelView&) = default;
};

// Reads the backend's screen as it stands, which is what the present callback needs; the overload
// below calls run.screen() first.
PanelView panelOn(const HeadlessBackend& backend) {
  return {trimmed(backend.row(13)), trimmed(backend.row(16)), trimmed(backend.row(17)),
          trimmed(backend.row(20)), backend.screen().background};
}
// The panel as the devices hold it now.
PanelView panelOn(HeadlessRun& run) {
  run.screen();
  return panelOn(run.backend);
}

// The panel of every quarter-step, as shown while its pacing wait runs: each quarter-step
// starts exactly one tone, so the tones so far number the quarter-step.
struct PanelLog {
  std::map<std::size_t, PanelView> byQuarterStep;
  explicit PanelLog(HeadlessBackend& backend) {
    // The callback keeps this object's address, so a PanelLog must not be copied or moved while
    // the backend presents.
    backend.onPresent = [this, &backend](const Screen&) {
      // try_emplace keeps the first view for each tone count. Later presents under the same count,
      // such as those after the ride has ended, can't replace what was shown during the wait.
      byQuarterStep.try_emplace(backend.tones().size(), panelOn(backend));
    };
  }
  struct Change {
    std::string label, seconds;
    int background;
    friend bool operator==(const Change&, const Change&) = default;
  };
  // The map is ordered by key, so this walks the ride in time order and keeps the first
  // quarter-step of each run of equal labels. Key 0 is left out because it holds what was
  // presented before any tone.
  std::vector<Change> changes() const {
    std::vector<Change> out;
    for (const auto& [quarterStep, view] : byQuarterStep) {
      if (quarterStep > 0 && (out.empty() || out.back().label != view.label)) {
        out.push_back({view.label, view.seconds, view.background});
      }
    }
    return out;
  }
};

// Lets GoogleTest print a readable change when a comparison of change lists fails.
std::ostream& operator<<(std::ostream& out, const PanelLog::Change& c) {
  return out << c.label << " / " << c.seconds << " / " << c.background;
}

std::string secondsRow(int seconds) {
  return "# SECONDS # -  " + std::to_string(seconds);
}

// Builds the label changes from the plan's length. Warm-up lasts 240 seconds, then a two-second
// pulse check opens every 120 seconds of the workout, and cool-down follows. Six minutes give
// checks at 240, 360 and 480, returns to WORKOUT at 242, 362 and 482, and cool-down at 600; zero
// minutes go straight from warm-up to cool-down at 240.
std::vector<PanelLog::Change> expectedChanges(int minutes) {
  std::vector<PanelLog::Change> out = {{"WARM-UP", secondsRow(0), 2}};
  for (int start = 0; start < 60 * minutes; start += 120) {
    out.push_back({"PULSE CHECK", secondsRow(240 + start), 4});
    if (start + 2 < 60 * minutes) {
      out.push_back({"WORKOUT", secondsRow(242 + start), 5});
    }
  }
  out.push_back({"COOL-DN", secondsRow(240 + 60 * minutes), 2});
  return out;
}

struct Ride {
  HeadlessRun run;
  RiderFrames frames;
  std::vector<std::uint8_t> courseBefore;
  Nanos start = 0;

  explicit Ride(std::int16_t minutes, RiderFrames riderFrames = FrameFixtures::colouredFrames())
      : frames(riderFrames) {
    drawWorkoutScreen(CourseStart, CourseFinish, minutes, frames);
    courseBefore = course();
    // Read after the drawing, so that tone times can be compared with the ride's own beginning.
    start = run.backend.now();
  }
  std::vector<std::uint8_t> course() {
    const auto& pixels = run.screen().pixels;
    // The end is one row past CourseBottom, because that row is included.
    return {pixels.begin() + CourseTop * Screen::Width,
            pixels.begin() + (CourseBottom + 1) * Screen::Width};
  }
  // The course as drawn, with the resting frame taken away from x 0 and frame `shown`
  // put at `x`, both by exclusive-or as the puts do.
  std::vector<std::uint8_t> courseWithFrameAt(int x, int shown, int width = 8,
                                              int height = 4) const {
    // Row 0 of this copy is screen row CourseTop, so y counts from the top of the course and not
    // of the screen.
    std::vector<std::uint8_t> expected = courseBefore;
    for (int y = CourseY; y < CourseY + height; ++y) {
      for (int i = 0; i < width; ++i) {
        // The resting pixel is ShownColour[3]; exclusive-or with ShownColour[3] ^ Course leaves
        // Course. The second put turns Course into ShownColour[shown]. With x 0 both act on the
        // same pixels, and the result is still right because exclusive-or doesn't depend on order.
        expected[y * Screen::Width + i] ^= static_cast<std::uint8_t>(ShownColour[3] ^ Course);
        expected[y * Screen::Width + x + i] ^=
            static_cast<std::uint8_t>(ShownColour[shown] ^ Course);
      }
    }
    return expected;
  }
  const std::vector<ScheduledTone>& tones() const { return run.backend.tones(); }
};

std::vector<std::size_t> tonesNotOf(const std::vector<ScheduledTone>& tones, int hz) {
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    if (tones[i].requestedHz != hz) {
      indexes.push_back(i);
    }
  }
  return indexes;
}

// Gives the zero-based tone indexes of the pulse checks that open at these seconds. With two
// quarter-steps a second and four to a check, second 240 gives 480, 481, 482 and 483.
std::vector<std::size_t> pulsePassTones(std::initializer_list<int> atSeconds) {
  std::vector<std::size_t> indexes;
  for (int seconds : atSeconds) {
    for (int q = 0; q < 4; ++q) {
      indexes.push_back(static_cast<std::size_t>(2 * seconds + q));
    }
  }
  return indexes;
}
} // namespace

TEST(RunWorkout, RidesAWholeSixMinutePlan) {
  Ride ride(6);
  PanelLog log(ride.run.backend);
  runWorkout({}, {20, 6, 3}, ride.frames);

  const auto& tones = ride.tones();
  // 240 seconds of warm-up, 360 of workout and 240 of cool-down make 840 seconds, at two tones a
  // second.
  ASSERT_EQ(tones.size(), 1680u);
  EXPECT_EQ(tonesNotOf(tones, 50), pulsePassTones({240, 360, 480}));
  EXPECT_EQ(log.changes(), expectedChanges(6));
  EXPECT_EQ(log.byQuarterStep.at(1680),
            (PanelView{"COOL-DN", "SPEED -  20", secondsRow(840), "METERS -  7466", 2}));
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(CourseLength, 3));
  // The log's last entry still has background 2, as it was taken during the final wait; by the
  // time runWorkout has returned, the background is 0.
  EXPECT_EQ(ride.run.screen().background, 0);
  EXPECT_EQ(ride.run.backend.silences().size(), 0u);
}

TEST(RunWorkout, CountsTheSecondsOnThePanelInQuarterSteps) {
  Ride ride(6);
  PanelLog log(ride.run.backend);
  runWorkout({}, {20, 6, 3}, ride.frames);
  // The panel cuts the elapsed time to whole seconds, and each quarter-step counts itself: 0.5,
  // 1.0, 1.5, 2.0, 2.5 and 3.0 show as 0, 1, 1, 2, 2 and 3.
  const std::vector<std::string> firstSeconds = {secondsRow(0), secondsRow(1), secondsRow(1),
                                                 secondsRow(2), secondsRow(2), secondsRow(3)};
  for (std::size_t q = 1; q <= firstSeconds.size(); ++q) {
    EXPECT_EQ(log.byQuarterStep.at(q).seconds, firstSeconds[q - 1]) << q;
  }
  // Half a second at 80/9 meters a second is 4.44, shown as 4; the ninth quarter-step stands at
  // 4.5 seconds, which is 40.
  EXPECT_EQ(log.byQuarterStep.at(1).meters, "METERS -  4");
  EXPECT_EQ(log.byQuarterStep.at(9).meters, "METERS -  40");
  EXPECT_EQ(log.byQuarterStep.at(481).seconds, secondsRow(240));
  EXPECT_EQ(log.byQuarterStep.at(1201).seconds, secondsRow(600));
}

TEST(RunWorkout, PacesWarmUpStepsAndPlaysPulseChecksBackToBack) {
  Ride ride(6);
  runWorkout({}, {20, 6, 3}, ride.frames);
  const auto& tones = ride.tones();

  for (std::size_t i = 0; i < 480; ++i) {
    ASSERT_EQ(tones[i].requestedHz, 50) << i;
    ASSERT_EQ(tones[i].steps, 33) << i; // one tick
    // Compared exactly, so no drift may build up over the 480 steps of the warm-up.
    ASSERT_EQ(tones[i].start, ride.start + static_cast<Nanos>(i) * 500 * Millis) << i;
  }
  const int pulseHz[] = {1000, 500, 1000, 500};
  for (std::size_t q = 0; q < 4; ++q) {
    const ScheduledTone& tone = tones[480 + q];
    EXPECT_EQ(tone.requestedHz, pulseHz[q]) << q;
    EXPECT_EQ(tone.steps, 330) << q; // ten ticks
  }
  EXPECT_EQ(tones[480].start, ride.start + 240'000 * Millis);
  // Ten ticks outlast the half-second wait: each tone starts as the one before ends,
  // and so does the first tick after the pulse check.
  for (std::size_t i = 481; i <= 484; ++i) {
    EXPECT_EQ(tones[i].start, tones[i - 1].end()) << i;
  }
  // That call returned within a step of the pulse tone's end; the next wait starts there.
  EXPECT_EQ(tones[484].requestedHz, 50);
  EXPECT_LE(tones[485].start, tones[484].start + 500 * Millis);
  // The lower bound allows for the wait having begun up to one step before the pulse tone ended.
  EXPECT_GE(tones[485].start, tones[484].start + 500 * Millis - stepsToNanos(1));
}

TEST(RunWorkout, PutsAPulseCheckEveryTwoMinutesOfAFifteenMinutePlan) {
  Ride ride(15);
  PanelLog log(ride.run.backend);
  runWorkout({}, {20, 15, 3}, ride.frames);

  // Four minutes of warm-up, fifteen of workout and four of cool-down make 23 minutes of 120
  // quarter-steps each.
  ASSERT_EQ(ride.tones().size(), 120u * 23);
  EXPECT_EQ(tonesNotOf(ride.tones(), 50),
            pulsePassTones({240, 360, 480, 600, 720, 840, 960, 1080}));
  const auto changes = log.changes();
  EXPECT_EQ(changes, expectedChanges(15));
  EXPECT_EQ(changes.back(), (PanelLog::Change{"COOL-DN", secondsRow(1140), 2}));
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(CourseLength, 3));
}

TEST(RunWorkout, EndsAfterTheFirstQuarterStepOnAnEscTypedDuringTheCountDown) {
  Ride ride(6);
  ride.run.backend.type("\x1b");
  countDown(15, "Prepare to start...");
  // The count-down adds to the same list of tones, so its share is counted here and set aside
  // below.
  const std::size_t countDownTones = ride.tones().size();
  runWorkout({}, {20, 6, 3}, ride.frames);

  ASSERT_EQ(ride.tones().size(), countDownTones + 1);
  EXPECT_EQ(ride.tones().back().requestedHz, 50);
  // The first quarter-step has already swapped the resting frame for frame 0, still at x 0.
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(0, 0));
  EXPECT_EQ(panelOn(ride.run),
            (PanelView{"WARM-UP", "SPEED -  20", secondsRow(0), "METERS -  4", 0}));
  EXPECT_EQ(ride.run.screen().cell(13, 37).fg, 15);
  // Empty because the ride took the Esc out of the key buffer, so it can't act on whatever reads
  // keys next.
  EXPECT_EQ(Console::pollKey(), "");
  EXPECT_EQ(ride.run.backend.silences().size(), 1u); // the count-down's only
}

TEST(RunWorkout, EndsAtOnceOnEscDuringAPulseCheckAndLetsItsToneSound) {
  Ride ride(6);
  // Second 240.7 lies in the second quarter-step of the first pulse check: 480 warm-up tones plus
  // two make 482, the last of them at 500 Hz.
  ride.run.backend.at(static_cast<double>(ride.start) / NanosPerSecond + 240.7);
  ride.run.backend.type("\x1b");
  runWorkout({}, {20, 6, 3}, ride.frames);

  ASSERT_EQ(ride.tones().size(), 482u);
  EXPECT_EQ(ride.tones().back().requestedHz, 500);
  // The tone outlasts the ride: runWorkout returns at the instant of the key and doesn't silence
  // it.
  EXPECT_GT(ride.tones().back().end(), ride.run.backend.now());
  EXPECT_TRUE(ride.run.backend.silences().empty());
  EXPECT_EQ(ride.run.backend.now(), ride.start + 240'700 * Millis);
  const PanelView panel = panelOn(ride.run);
  EXPECT_EQ(panel.label, "PULSE CHECK");
  EXPECT_EQ(panel.seconds, secondsRow(241));
  EXPECT_EQ(panel.background, 0);
}

TEST(RunWorkout, RidesTheZeroPlanOfANeverWrittenSlot) {
  Ride ride(0);
  PanelLog log(ride.run.backend);
  runWorkout({}, {0, 0, 0}, ride.frames);

  // With no workout minutes, warm-up and cool-down still take 240 seconds each, which makes 960
  // quarter-steps without a pulse check.
  ASSERT_EQ(ride.tones().size(), 960u);
  EXPECT_TRUE(tonesNotOf(ride.tones(), 50).empty());
  EXPECT_EQ(log.changes(), expectedChanges(0));
  EXPECT_EQ(log.byQuarterStep.at(960), (PanelView{"COOL-DN", "", secondsRow(480), "", 2}));
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(CourseLength, 3));
}

TEST(RunWorkout, OtherKeysOnlyCutTheirWaitShort) {
  Ride ride(0);
  ride.run.backend.at(0.1);
  ride.run.backend.type("a");
  ride.run.backend.at(1.3);
  ride.run.backend.press(Keys::Up);
  runWorkout({}, {0, 0, 0}, ride.frames);

  ASSERT_EQ(ride.tones().size(), 960u);
  // The key at 0.1 seconds ends the first wait, so the second step starts at 100 ms and full waits
  // follow to 600 and 1100. The key at 1.3 ends that wait after 200 ms, and the next is whole
  // again, up to 1800. A key thus shortens one wait and removes no step.
  const Nanos expectedStarts[] = {0, 100, 600, 1100, 1300, 1800};
  for (std::size_t i = 0; i < std::size(expectedStarts); ++i) {
    EXPECT_EQ(ride.tones()[i].start, ride.start + expectedStarts[i] * Millis) << i;
  }
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(CourseLength, 3));
  EXPECT_EQ(panelOn(ride.run).seconds, secondsRow(480));
}

TEST(RunWorkout, RidesAFrameAsWideAsTheCourseAllowsToTheRightEdge) {
  RiderFrames wide = FrameFixtures::colouredFrames(72, 27);
  Ride ride(0, wide);
  runWorkout({}, {0, 0, 0}, ride.frames);
  // The frame ends at x 568, so 72 columns fill 568 to 639, the last column of the screen.
  EXPECT_EQ(ride.course(), ride.courseWithFrameAt(CourseLength, 3, 72, 27));
  EXPECT_EQ(ride.run.screen().pixel(639, FrameY), ShownColour[3]);
}

TEST(RunWorkout, StopsTheProgramWhenAFrameWouldLeaveTheCourse) {
  // One column more than fits: at x 568 it would reach column 640.
  Ride ride(0, FrameFixtures::colouredFrames(73, 8));
  try {
    runWorkout({}, {0, 0, 0}, ride.frames);
    ADD_FAILURE() << "the workout ended";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "Illegal function call");
  }
  // The 960th tone is absent because the frame is put before its quarter-step's tone starts.
  EXPECT_EQ(ride.tones().size(), 959u); // the last quarter-step reaches x 568
}

TEST(RunWorkout, StopsTheProgramWhenThePlanOverflowsSixteenBitArithmetic) {
  struct Case {
    std::int16_t minutes;
    const char* message;
  };
  // With 480 seconds of warm-up and cool-down, 300 minutes make 18480 seconds or 36960
  // quarter-steps, above the 16-bit limit of 32767, while -8 minutes bring the total to exactly 0.
  const Case cases[] = {{300, "Overflow"}, {-8, "Division by zero"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    // The screen is drawn for 0 minutes whatever the case, so the error caught below comes from
    // runWorkout and not from the drawing.
    Ride ride(0);
    try {
      runWorkout({}, {20, c.minutes, 3}, ride.frames);
      ADD_FAILURE() << "the workout ran";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, c.message);
    }
    // The plan is rejected before the first quarter-step sounds.
    EXPECT_TRUE(ride.tones().empty());
  }
}

TEST(RunWorkout, RidesOurPicturesFromStartToFinish) {
  const std::filesystem::path picture = RIDEO_PICTURE_FILE;
  ASSERT_TRUE(std::filesystem::exists(picture)) << "no generated picture file at " << picture;
  const auto folder = TestPaths::freshFolder("ride-our-pictures");
  // loadRiderFrames is given no path, so the copy must have this name and the loading must run
  // inside this folder.
  std::filesystem::copy_file(picture, folder / "spinloge.pic");
  RiderFrames frames{};
  {
    // The loading has a headless run of its own, which the block ends before Ride creates the next
    // one; only the frames are carried over.
    HeadlessRun loading;
    TestPaths::InFolder inFolder(folder);
    loadRiderFrames(frames[0], frames[1], frames[2], frames[3], WordsPerFrame);
  }
  Ride ride(6, frames);
  runWorkout({}, {20, 6, 3}, ride.frames);
  EXPECT_EQ(ride.tones().size(), 1680u);
  EXPECT_NE(ride.course(), ride.courseBefore);

  // Taking the fourth frame back from the finish to the start restores the drawn course.
  GraphicsScreen::putImage(CourseLength, CourseY, imageOf(frames[3]), PutMode::Xor);
  // A second put of the same image at the same place undoes the first, so the two puts need no
  // particular order.
  GraphicsScreen::putImage(0, CourseY, imageOf(frames[3]), PutMode::Xor);
  EXPECT_EQ(ride.course(), ride.courseBefore);
}

namespace {
// A key held down from `from` to `to` seconds after the ride began, repeating 25 times a
// second as a keyboard's repeat does.
void holdKey(Ride& ride, double from, double to) {
  const double start = static_cast<double>(ride.start) / NanosPerSecond;
  // The first press falls at `from`, and `to` itself is left out: 0 to 8 seconds schedules about
  // 200 keys.
  for (double t = from; t < to; t += 0.04) {
    ride.run.backend.at(start + t);
    ride.run.backend.type("a");
  }
}

// The gaps between the tones that start quarter-steps after `after` seconds of the ride.
std::vector<Nanos> stepsAfter(const Ride& ride, double after) {
  std::vector<Nanos> gaps;
  const Nanos from = ride.start + std::llround(after * NanosPerSecond);
  // A gap counts only if its earlier tone starts at or after the limit, so a wait already running
  // at that moment is left out.
  for (std::size_t i = 1; i < ride.tones().size(); ++i)
    if (ride.tones()[i - 1].start >= from)
      gaps.push_back(ride.tones()[i].start - ride.tones()[i - 1].start);
  return gaps;
}
} // namespace

TEST(RunWorkout, HeldKeyHurriesTheRideOnlyWhileItIsHeld) {
  Ride ride(6);
  holdKey(ride, 0, 8);
  const double start = static_cast<double>(ride.start) / NanosPerSecond;
  ride.run.backend.at(start + 11);
  ride.run.backend.type("\x1b");
  runWorkout({}, {20, 6, 3}, ride.frames);

  // Hurried while held: far more than the two quarter-steps a second of the pace.
  EXPECT_GT(ride.tones().size(), 100u);
  // Within a second of the release the pace is back, and the Esc ends the next wait.
  const std::vector<Nanos> paced = stepsAfter(ride, 8 + 1);
  EXPECT_GE(paced.size(), 3u);
  for (Nanos gap : paced)
    EXPECT_EQ(gap, 500 * Millis);
  // The Esc comes at 11 seconds, and the ride must be over within one half-second wait of it.
  EXPECT_LE(ride.run.backend.now(), ride.start + 11500 * Millis);
  EXPECT_GE(ride.run.backend.now(), ride.start + 11000 * Millis);
}

TEST(RunWorkout, KeysHeldThroughTheCountDownHurryOnlyTheFirstFifteenSteps) {
  Ride ride(6);
  holdKey(ride, 0, 20);
  countDown(15, "Prepare to start...");
  const std::size_t countDownTones = ride.tones().size();
  const Nanos workoutStart = ride.run.backend.now();
  // Thirty seconds into the workout leaves time for the waiting keys to be used up and for steps
  // at the normal pace to follow.
  ride.run.backend.at(static_cast<double>(workoutStart) / NanosPerSecond + 30);
  ride.run.backend.type("\x1b");
  runWorkout({}, {20, 6, 3}, ride.frames);

  // The keys that waited through the count-down are the buffer's fifteen and the ones held
  // meanwhile; once let go, every step takes its half-second.
  std::size_t quick = 0;
  // Starting one past the first workout tone keeps the gap between count-down and workout out of
  // the count.
  for (std::size_t i = countDownTones + 1; i < ride.tones().size(); ++i)
    if (ride.tones()[i].start - ride.tones()[i - 1].start < 500 * Millis)
      ++quick;
  // Keys still held once the workout runs may each cut a wait as well, at 25 a second. After a
  // count-down of 15 seconds, 5 would remain, and the upper bound would be 15 + 125 + 1 = 141; if
  // the count-down outlasts the holding, max turns the negative rest into 0.
  const double heldAfterCountDown = 20 - static_cast<double>(workoutStart - ride.start) / 1e9;
  EXPECT_GE(quick, 15u);
  EXPECT_LE(quick, 15u + static_cast<std::size_t>(std::max(0.0, heldAfterCountDown) * 25) + 1);
}
