#include "console/backends/common/palette.h"
#include "progress/progress_layout.h"
#include "ride_log/logged_values.h"
#include "ride_log/ride_log.h"
#include "rules/day_number.h"
#include "rules/later_date.h"
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/progress_screens.h"
#include "tests/progress/ride_fixtures.h"
#include "tests/support/command_output.h"
#include "tests/support/plain_sqlite.h"
#include <array>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace rideo;

// The progress page of a log written by plain SQL with just the documented columns: in the
// program behind F2, and from the command line as a PNG read back by ImageMagick.
namespace {
std::string sqlText(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The twelve rides of the six weeks, moved so that the last of them falls in the week of
// `lastMonday` (MM-DD-YYYY); the fixture's own last week starts on 12-21-2026.
void writeLog(const std::filesystem::path& file, const std::string& lastMonday) {
  std::string sql = std::string(PlainSqlite::VersionOneSchema) + "PRAGMA user_version = 1;";
  for (const LoggedRide& r : sixWeeksOfRides()) {
    const std::string day = r.started.substr(5, 2) + "-" + r.started.substr(8, 2) + "-" +
                            r.started.substr(0, 4); // MM-DD-YYYY
    const int shift = dayNumber(lastMonday) - dayNumber("12-21-2026");
    const std::string moved = laterDate(day, shift);
    const std::string started = moved.substr(6, 4) + "-" + moved.substr(0, 2) + "-" +
                                moved.substr(3, 2) + r.started.substr(10);
    sql += "INSERT INTO rides VALUES (" + std::to_string(r.id) + ", " + std::to_string(r.slot) +
           ", " + sqlText(r.rider) + ", " + sqlText(started) + ", " + std::to_string(r.level) +
           ", 6, " + std::to_string(r.seconds) + ", 0, 'cool-down', " +
           sqlText(LoggedValues::text(*r.outcome)) + ", " +
           (r.levelAfter ? std::to_string(*r.levelAfter) : "NULL") + ");";
  }
  PlainSqlite::run(file.string(), sql);
}

TEST(ProgressLog, F2ShowsTheLoggedWeeksOfTheRiderLastRiddenThenOfTheChosenOne) {
  ProgramRun p("progress_log"); // today is Wednesday 12-23-2026
  writeLog(p.folder / "ridelog.db", "12-21-2026");
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
  // The rider last ridden, then slot 1: a rider the log has not seen.
  const std::vector<std::unique_ptr<Screen>> pages = progressPagesOfBothPrompts(p);
  ASSERT_EQ(pages.size(), 2u);

  const Screen& page = *pages[0];
  EXPECT_NE(screenRow(page, 1).find("PROGRESS OF Anna Lind"), std::string::npos);
  // Week 6 (11-16): 42 minutes on a scale to 60, met: green from y 65 to the baseline.
  EXPECT_EQ(page.pixel(336, 65), 2);
  EXPECT_EQ(page.pixel(367, 154), 2);
  EXPECT_EQ(page.pixel(336, 64), 0);
  // Its target, level 1's 3 x 6 minutes, dashed at y 117.
  EXPECT_EQ(page.pixel(328, 117), 14);
  EXPECT_EQ(page.pixel(332, 117), 0);
  // The level steps from 1 to 2 at the ride of Friday 11-20 (x 358).
  EXPECT_EQ(page.pixel(357, 144), 13);
  EXPECT_EQ(page.pixel(362, 134), 13);
  EXPECT_NE(page.pixel(362, 144), 13);
  EXPECT_EQ(screenRow(page, 23).substr(42, 3), "MET");
  EXPECT_NE(screenRow(page, 24).find("RIDES: 12"), std::string::npos);

  EXPECT_NE(screenRow(*pages[1], 1).find("PROGRESS OF Ann "), std::string::npos);
  EXPECT_NE(screenRow(*pages[1], 11).find("No rides in the log yet."), std::string::npos);
}

// The Monday of the machine's week as the program takes it, read now.
std::string thisMonday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%m-%d-%Y", &local);
  return laterDate(today, -((local.tm_wday + 6) % 7));
}

TEST(ProgressLog, TheRideJustRiddenIsOnThePageAtTheNextSummary) {
  ProgramRun p("progress_log_ride");
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-22-2026", "12-21-2026"}));
  HeadlessBackend& b = p.backend;
  b.type("\r1\rs\r");
  b.at(1200); // the whole ride of 6 + 8 minutes, the count-down and the title
  b.press(Keys::function(2));
  b.at(1201), b.type("q");
  b.at(1202), b.type("x\r");
  std::unique_ptr<Screen> page;
  b.onPresent = [&](const Screen& s) {
    if (isProgressPage(s))
      page = std::make_unique<Screen>(s);
  };
  {
    TestPaths::InFolder inside(p.folder);
    RideWatchers watchers;
    logRides(watchers, RideLog::FileName);
    EXPECT_EQ(runProgram(b, std::move(watchers)), 0);
  }
  ASSERT_TRUE(page);
  EXPECT_NE(screenRow(*page, 1).find("PROGRESS OF Ann"), std::string::npos);
  EXPECT_EQ(screenRow(*page, 22).substr(72, 4), "  14"); // this week: 840 seconds
  EXPECT_NE(screenRow(*page, 24).find("RIDES: 1   HOURS: 0.2   COMPLETED: 1   STOPPED: 0"),
            std::string::npos);
  // Level 1 (18 minutes a week, a scale to 20) rose to 2 with the ride of today, day 79.
  EXPECT_EQ(page->pixel(ProgressLayout::barLeft(11), ProgressLayout::minutesY(14, 20)), 3);
  EXPECT_EQ(page->pixel(ProgressLayout::dayX(79), ProgressLayout::levelY(2) + 3), 13);
}

TEST(ProgressLog, F2OverALogThatCannotBeReadSaysSoAndTheProgramGoesOn) {
  ProgramRun p("progress_log_corrupt");
  {
    std::ofstream bad(p.folder / "ridelog.db", std::ios::binary);
    bad << std::string(4096, 'x');
  }
  HeadlessBackend& b = p.backend;
  b.at(15), b.type("\r");
  b.at(20), b.press(Keys::function(2));
  b.at(21), b.type("q");
  b.at(22), b.type("1\rx\r");
  std::unique_ptr<Screen> page;
  b.onPresent = [&](const Screen& s) {
    if (!page && isProgressPage(s))
      page = std::make_unique<Screen>(s);
  };
  ASSERT_TRUE(p.run()) << b.textDump();
  EXPECT_EQ(p.status, 0);
  ASSERT_TRUE(page);
  EXPECT_NE(screenRow(*page, 11).find("The ride log cannot be read: "), std::string::npos)
      << screenRow(*page, 11);
  // Left for the rider as it was.
  EXPECT_EQ(std::filesystem::file_size(p.folder / "ridelog.db"), 4096u);
}

TEST(ProgressLog, PngOfALogWrittenByPlainSql) {
  const auto folder = TestPaths::freshFolder("progress_log_png");
  // A run that crosses into a new week draws the next week's page: that run is made again.
  BinaryRun run;
  for (std::string monday = thisMonday(), before;;) {
    std::filesystem::remove(folder / "ridelog.db");
    writeLog(folder / "ridelog.db", monday);
    run = runBinary({"--progress", "--png", "page.png"}, folder);
    before = std::exchange(monday, thisMonday());
    if (before == monday)
      break;
  }
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string file = (folder / "page.png").string();
  EXPECT_EQ(TestCommands::output("identify -format '%m %w %h' '" + file + "'"), "PNG 1280 960");
  const std::string rgb =
      TestCommands::output("stream -map rgb -storage-type char '" + file + "' - 2>/dev/null");
  ASSERT_EQ(rgb.size(), 1280u * 960 * 3);
  // The picture's pixel over the middle of a page pixel: 2 a page column, 4.8 a page row.
  auto atPage = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>((2 * y + 1) * 24 / 10) * 1280 + 2 * x) * 3;
    return Rgb{static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
               static_cast<std::uint8_t>(rgb[at + 2])};
  };
  EXPECT_EQ(atPage(336, 65), Palette[2]);
  EXPECT_EQ(atPage(336, 64), Palette[1]);
  EXPECT_EQ(atPage(328, 117), Palette[14]);
  EXPECT_EQ(atPage(357, 144), Palette[13]);
  EXPECT_EQ(atPage(362, 134), Palette[13]);
}

// MM-DD-YYYY as YYYY-MM-DD.
std::string iso(const std::string& date) {
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

// Output that is no terminal takes no escape sequence: the weeks as a table instead.
TEST(ProgressLog, ToAPipeThePageIsAPlainTable) {
  const auto folder = TestPaths::freshFolder("progress_log_table");
  BinaryRun run;
  std::string monday;
  for (std::string before;;) {
    monday = thisMonday();
    std::filesystem::remove(folder / "ridelog.db");
    writeLog(folder / "ridelog.db", monday);
    run = runBinary({"--progress"}, folder, {"TERM=xterm-256color"});
    before = std::exchange(monday, thisMonday());
    if (before == monday)
      break;
  }
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.error, "");
  // The fixture's six weeks of rides are the last six: minutes, target, met, level at the
  // week's end (the interrupted ride of the fourth keeps its level 3).
  const char* const ridden[6] = {"42      18  yes      2", "21      24  no       2",
                                 "48      24  yes      3", " 8      30  no       3",
                                 "36      24  yes      2", "18      24  no       2"};
  std::string expected = "PROGRESS OF Anna Lind\n"
                         "Week        Minutes  Target  Met  Level\n";
  for (int week = 0; week < 12; ++week) {
    expected += iso(laterDate(monday, -7 * (11 - week)));
    expected +=
        week < 6 ? "        0       -  no       -" : std::string("       ") + ridden[week - 6];
    expected += "\n";
  }
  expected += "--png FILE makes the picture of this page.\n";
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(ProgressLog, AnUnusableLogIsItsReasonAndStatus1) {
  const auto folder = TestPaths::freshFolder("progress_log_bad");
  {
    std::ofstream bad(folder / "ridelog.db", std::ios::binary);
    bad << std::string(4096, 'x');
  }
  const BinaryRun run = runBinary({"--progress", "--png", "page.png"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error.rfind("rideometrics: ", 0), 0u) << run.error;
  EXPECT_NE(run.error.find("ridelog.db"), std::string::npos) << run.error;
  EXPECT_FALSE(std::filesystem::exists(folder / "page.png"));
  EXPECT_EQ(std::filesystem::file_size(folder / "ridelog.db"), 4096u);
}
} // namespace
