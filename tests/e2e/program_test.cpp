/*
 * Plays whole sessions of the program against scripted keys and a simulated clock, then checks the
 * exit status, the screen and the exact bytes of the profile. Keys are queued with type() at the
 * moment last set by at(), and nothing happens until run() is called, so onPresent watchers have
 * to be in place before it. A script must hold a key for each wait, or run() returns false.
 */
#include "tests/e2e/program_run.h"
#include <gtest/gtest.h>
#include <regex>

namespace {
// Start-up up to the rider choice: the warning's Enter, then slot `slot`.
void startAndChoose(HeadlessBackend& b, const std::string& slot) {
  b.type("\r" + slot + "\r");
}

bool rowHas(const HeadlessBackend& b, int row, const std::string& text) {
  return b.row(row).find(text) != std::string::npos;
}

TEST(Program, TitleWarningChoiceAndExit) {
  ProgramRun p("exit");
  startAndChoose(p.backend, "1");
  p.backend.type("x\r");
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 0);
  EXPECT_TRUE(p.backend.restored());
  // X writes nothing; the file was only created by the selection screen.
  EXPECT_TRUE(p.profileBytes().empty());
  const Screen& s = p.backend.screen();
  EXPECT_EQ(s.mode, DisplayMode::Graphics);
  EXPECT_EQ(s.background, 0);
  EXPECT_EQ(s.pixel(100, 30), 0); // the course area is blanked
  EXPECT_TRUE(rowHas(p.backend, 1, "Quillex Systems * RIDEOMETRICS  V1.0"));
}

TEST(Program, TheRoadOfOneWorkout) {
  ProgramRun p("road");
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026",
                                  {"12-20-2026", "12-18-2026", "12-16-2026", "12-14-2026"}));
  startAndChoose(p.backend, "1");
  p.backend.type("S\r");
  // Count-down about 17 s, then a 6-minute plan: 840 s of quarter-steps.
  p.backend.at(2000);
  // The ride is over after some 860 s, so at 2000 s this X answers the menu that follows it.
  p.backend.type("X\r");
  std::string summaryBefore;
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 0);
  const auto bytes = p.profileBytes();
  ASSERT_EQ(bytes.size(), 74u);
  // The new date enters in front and the others move back one place: 12-20 goes from offset 34 to
  // 44, 12-16 from 54 to 64, and 12-14 drops out. Dates 1 and 3 are then 12-23 and 12-18, 5 days
  // apart.
  EXPECT_EQ(std::string(bytes.begin() + 34, bytes.begin() + 44), "12-23-2026");
  EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 54), "12-20-2026");
  EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 74), "12-16-2026");
  // Dates 1 and 3 lie within 8 days: level 1 rises to 2.
  EXPECT_EQ(bytes[32], 2);
  // 16 + 15 count-down tones, then 1680 quarter-step tones.
  int clicks = 0;
  for (const ScheduledTone& t : p.backend.tones())
    clicks += t.requestedHz == 50;
  // 840 s at two tones a second make 1680; with 12 left out, 1668 are expected at 50 Hz.
  EXPECT_EQ(clicks, 1680 - 3 * 4);
}

TEST(Program, SummaryShowsTheWorkoutDateAfterS) {
  ProgramRun p("summary");
  p.writeProfileBytes(riderRecord("Bob", 40, 3, "12-01-2026", {"12-22-2026"}));
  startAndChoose(p.backend, "1");
  p.backend.type("s\r");
  p.backend.at(100);
  p.backend.type("\x1b"); // cuts the workout short
  // The keys after the summary lead on to slot 2 and the exit, so the last screen no longer shows
  // it. It has to be caught while it is presented.
  bool sawSummary = false;
  p.backend.onPresent = [&](const Screen&) {
    if (p.backend.now() > 100 * NanosPerSecond && !sawSummary &&
        p.backend.row(13).find("Lt.DATE: 12-23-2026") != std::string::npos)
      sawSummary = true;
  };
  p.backend.at(200);
  p.backend.type("c\r2\rx\r");
  ASSERT_TRUE(p.run());
  EXPECT_TRUE(sawSummary);
  EXPECT_EQ(p.status, 0);
}

TEST(Program, KeyDuringTheTitleAnswersTheWarning) {
  ProgramRun p("titlekey");
  p.backend.at(1.0);
  p.backend.type("\r");
  p.backend.at(60);
  p.backend.type("1\rx\r");
  // Zero means not seen yet; the first graphics screen sets it and later ones leave it alone.
  Nanos warningDone = 0;
  p.backend.onPresent = [&](const Screen& s) {
    if (!warningDone && s.mode == DisplayMode::Graphics)
      warningDone = p.backend.now();
  };
  ASSERT_TRUE(p.run());
  // Title ended at 1 s; the warning took only its warble (2 x 251 tones of 10 steps), which
  // returns once its last tone is queued, a step before the one ahead of it ends.
  const Nanos warble = stepsToNanos(10 * 501 - 1);
  // The warble has 502 tones; 501 of them are 5010 steps, less one is 5009. The tolerance is 0.1
  // ms. Had the title swallowed the Enter, the next key would come only at 60 s.
  EXPECT_NEAR(static_cast<double>(warningDone), static_cast<double>(NanosPerSecond + warble), 1e5);
}

TEST(Program, DecayIsStoredByEAndNotByC) {
  // The last workout lies 22 days before the run's date of 12-23-2026, long enough for level 5 to
  // fall to 4.
  const auto stale = riderRecord("Cy", 30, 5, "01-01-2026",
                                 {"12-01-2026", "11-30-2026", "11-29-2026", "11-28-2026"});
  {
    ProgramRun p("decayC");
    p.writeProfileBytes(stale);
    startAndChoose(p.backend, "1");
    p.backend.type("c\r1\rx\r");
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.profileBytes(), stale);
  }
  {
    ProgramRun p("decayE");
    p.writeProfileBytes(stale);
    startAndChoose(p.backend, "1");
    p.backend.type("e\re\r\r0\r0\rx\r"); // edit, leaving everything unchanged
    ASSERT_TRUE(p.run());
    auto bytes = p.profileBytes();
    EXPECT_EQ(bytes[32], 4);
    // With the old level put back, comparing the whole record proves that no other byte changed.
    bytes[32] = 5;
    EXPECT_EQ(bytes, stale);
  }
}

TEST(Program, NeverWrittenSlotRunsAZeroPlanAndIsSavedWhole) {
  ProgramRun p("zeroplan");
  startAndChoose(p.backend, "3");
  p.backend.type("s\r");
  p.backend.at(2000);
  p.backend.type("x\r");
  ASSERT_TRUE(p.run());
  const auto bytes = p.profileBytes();
  // Slot 3 starts at 2 x 74 = 148 and ends at 222. Saving it into an empty file fills slots 1 and
  // 2 with zeros.
  ASSERT_EQ(bytes.size(), 3u * 74);
  const std::vector<unsigned char> zeros(20, 0);
  // The name stays zero bytes, not the spaces of a set-up rider, although a date is stored in the
  // same record.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 148, bytes.begin() + 168), zeros);
  EXPECT_EQ(std::string(bytes.begin() + 148 + 34, bytes.begin() + 148 + 44), "12-23-2026");
  EXPECT_EQ(bytes[148 + 32], 0);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 148),
            std::vector<unsigned char>(148, 0));
}

TEST(Program, MissingPictureFileStopsRightAfterTheTitle) {
  ProgramRun p("nopic", false);
  p.backend.at(10);
  // Answers the prompt after the error report; without it the script would run out and run() would
  // return false.
  p.backend.type("k");
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 1);
  const std::string dump = p.backend.textDump();
  // Only the shape of the address is checked, not its digits.
  EXPECT_TRUE(std::regex_search(
      dump, std::regex("File not found in module SPINLOGE at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << dump;
  EXPECT_NE(dump.find("Hit any key to return to system"), std::string::npos);
  EXPECT_NE(dump.find("RIDEOMETRICS"), std::string::npos); // the title is still up
  EXPECT_TRUE(p.backend.restored());
}

TEST(Program, CtrlCAtTheMenuIsABreak) {
  ProgramRun p("break", true, {2026, 12, 23, 10, 0, 0, 0}, false);
  startAndChoose(p.backend, "1");
  p.backend.type("\x03");
  ASSERT_TRUE(p.run());
  // 130 is the shell's convention for an interrupt: 128 plus signal number 2.
  EXPECT_EQ(p.status, 130);
  EXPECT_NE(p.backend.textDump().find("*Break*"), std::string::npos);
}

TEST(Program, ClosingTheWindowEndsNormally) {
  ProgramRun p("quit");
  startAndChoose(p.backend, "1");
  p.backend.closeWindow();
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 0);
  // Like X, closing the window saves no record.
  EXPECT_TRUE(p.profileBytes().empty());
}
} // namespace
