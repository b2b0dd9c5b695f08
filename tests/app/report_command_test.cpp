/*
 * Writes rider files byte by byte into a folder of their own, runs reportOnRiders on them for the
 * fixed day 12-23-2026, and compares the whole output with the expected table, JSON and CSV. The
 * three expected texts describe the same fixture file, so a change to one rider or to a column has
 * to be made in all three. Further tests cover a file that does not exist and one with more
 * records than there are slots.
 */
#include "app/report_command.h"
#include "tests/e2e/program_run.h"
#include "tests/support/safe_text.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace rideo;

namespace {
using Bytes = std::vector<unsigned char>;

// Four slots: a rider in training, a slot never written, a rider back from a pause, and a
// damaged record cut short by the end of the file.
Bytes fixtureFile() {
  Bytes bytes = riderRecord("Ann", 35, 4, "12-01-2026", {"12-22-2026", "12-20-2026"});
  // A record takes 74 bytes and a slot is found by its position. Growing the 74 bytes of Ann to
  // 148 leaves slot 2 all zeros, which the report must skip without renumbering the riders after
  // it.
  bytes.resize(2 * 74, 0);
  // The comma and the quotes in the name force both kinds of escaping: backslashes in JSON,
  // doubled quotes in CSV. The latest ride is ten days before the report, long enough for the
  // level to drop.
  const Bytes bea = riderRecord("Bea, \"B\"", 52, 9, "11-02-2026",
                                {"12-13-2026", "12-12-2026", "12-10-2026", "12-08-2026"});
  bytes.insert(bytes.end(), bea.begin(), bea.end());
  // The name holds an escape byte, 0x82 and 0x7F. The report must show the first and last as '?'
  // and the middle one as 'é', so no terminal command gets through. The age of 200 and the date
  // 99-99-9999 are shown as they stand.
  Bytes damaged = riderRecord("Cy\x1b[2J\x82\x7f", 200, 13, "99-99-9999", {"12-21-2026"});
  // The record is cut from 74 to 60 bytes, so the file ends at byte 282 instead of 296. The slot
  // must still be reported, marked as damaged.
  damaged.resize(60);
  bytes.insert(bytes.end(), damaged.begin(), damaged.end());
  return bytes;
}

// Owns a fresh folder for one test and removes it with its contents at the end. Give each test its
// own name so that they do not share a folder.
struct ReportFolder {
  explicit ReportFolder(const std::string& name) : folder(TestPaths::freshFolder(name)) {}
  ~ReportFolder() { std::filesystem::remove_all(folder); }
  // The stream is closed when this returns, so the bytes are in the file before report() opens it.
  // Binary mode keeps a byte that looks like a line break from being translated.
  void write(const Bytes& bytes) const {
    std::ofstream out(folder / "spinlog.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The day is passed in rather than taken from the clock, which keeps the day counts and the
  // keep-until dates in the expected texts constant.
  ReportOutcome report(ReportFormat format) const {
    return reportOnRiders((folder / "spinlog.dat").string(), format, "12-23-2026");
  }
  std::filesystem::path folder;
};

// A ride keeps the level for seven days: Ann's on 12-22 lasts until 12-29, while Bea's on 12-13
// lasted until 12-20. That is past on 12-23, so her level 9 is shown as 8 at the next start, and a
// ride today keeps 8 rather than 9.
const char* const FixtureTable = R"(Rider report for 12-23-2026

Slot 1  Ann
  Age                        35
  Level                      4
  Plan                       12 minutes, 3 rides a week, 20 mph, 10666 m a ride
  Started                    12-01-2026
  Last rides                 12-22-2026  12-20-2026  -  -
  Days since the last ride   1
  Level kept by a ride until 12-29-2026
  A ride today               raises the level to 5
  Rides to raise the level   1 (today's ride)

Slot 3  Bea, "B"
  Age                        52
  Level                      9, shown as 8 at the next start
  Plan                       16 minutes, 4 rides a week, 20 mph, 12800 m a ride
  Started                    11-02-2026
  Last rides                 12-13-2026  12-12-2026  12-10-2026  12-08-2026
  Days since the last ride   10
  Level kept by a ride until already past: it drops at the next start
  A ride today               keeps the level at 8
  Rides to raise the level   4, one a day from today

Slot 4  Cy?[2Jé?
  Age                        200
  Level                      13
  Plan                       0 minutes, 0 rides a week, 0 mph, 0 m a ride
  Started                    99-99-9999
  Last rides                 12-21-2026  -  -  -
  Days since the last ride   2
  Level kept by a ride until 12-28-2026
  A ride today               keeps the level at 13
  Rides to raise the level   never
  Record                     damaged: shown with safe characters only
)";
const char* const FixtureJson = R"([
  {"slot": 1, "name": "Ann", "age": 35, "level": 4, "level_at_next_start": 4, "plan_minutes": 12, "plan_rides_per_week": 3, "plan_speed_mph": 20, "plan_meters_per_ride": 10666, "start_date": "2026-12-01", "last_ride_1": "2026-12-22", "last_ride_2": "2026-12-20", "last_ride_3": null, "last_ride_4": null, "days_since_last_ride": 1, "keep_level_until": "2026-12-29", "ride_today_raises_level": true, "rides_to_raise_level": 1, "damaged": false, "fitness": null, "fatigue": null, "form": null},
  {"slot": 3, "name": "Bea, \"B\"", "age": 52, "level": 9, "level_at_next_start": 8, "plan_minutes": 16, "plan_rides_per_week": 4, "plan_speed_mph": 20, "plan_meters_per_ride": 12800, "start_date": "2026-11-02", "last_ride_1": "2026-12-13", "last_ride_2": "2026-12-12", "last_ride_3": "2026-12-10", "last_ride_4": "2026-12-08", "days_since_last_ride": 10, "keep_level_until": null, "ride_today_raises_level": false, "rides_to_raise_level": 4, "damaged": false, "fitness": null, "fatigue": null, "form": null},
  {"slot": 4, "name": "Cy?[2J\u00E9?", "age": 200, "level": 13, "level_at_next_start": 13, "plan_minutes": 0, "plan_rides_per_week": 0, "plan_speed_mph": 0, "plan_meters_per_ride": 0, "start_date": "99-99-9999", "last_ride_1": "2026-12-21", "last_ride_2": null, "last_ride_3": null, "last_ride_4": null, "days_since_last_ride": 2, "keep_level_until": "2026-12-28", "ride_today_raises_level": false, "rides_to_raise_level": null, "damaged": true, "fitness": null, "fatigue": null, "form": null}
]
)";
// The header of the machine forms.
#define REPORT_CSV_HEADER                                                                          \
  "slot,name,age,level,level_at_next_start,plan_minutes,plan_rides_per_week,plan_speed_mph,"       \
  "plan_meters_per_ride,start_date,last_ride_1,last_ride_2,last_ride_3,last_ride_4,"               \
  "days_since_last_ride,keep_level_until,ride_today_raises_level,rides_to_raise_level,damaged,"    \
  "fitness,fatigue,form\n"
// The header is a macro because only adjacent literals are joined by the compiler; a pointer
// constant could not be put in front of the rows. A missing value is an empty field, so Cy's
// unreachable next level shows as two commas in a row between false and true.
const char* const FixtureCsv = REPORT_CSV_HEADER
    R"(1,Ann,35,4,4,12,3,20,10666,2026-12-01,2026-12-22,2026-12-20,,,1,2026-12-29,true,1,false,,,
3,"Bea, ""B""",52,9,8,16,4,20,12800,2026-11-02,2026-12-13,2026-12-12,2026-12-10,2026-12-08,10,,false,4,false,,,
4,Cy?[2Jé?,200,13,13,0,0,0,0,99-99-9999,2026-12-21,,,,2,2026-12-28,false,,true,,,
)";

TEST(ReportCommand, ShowsTheFixtureInEachForm) {
  ReportFolder place("report-fixture");
  place.write(fixtureFile());
  const struct {
    ReportFormat format;
    const char* expected;
  } forms[] = {{ReportFormat::Table, FixtureTable},
               {ReportFormat::Json, FixtureJson},
               {ReportFormat::Csv, FixtureCsv}};
  for (const auto& form : forms) {
    const ReportOutcome outcome = place.report(form.format);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, form.expected);
    std::istringstream lines(outcome.output);
    // Reading line by line takes off the line breaks, so isSafeText judges only the text between
    // them.
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(isSafeText(line)) << line;
  }
}

// No write() comes before the reports, so the file is absent. Each form must still succeed with
// status 0 and stay well formed: an empty JSON array, or a CSV header without rows.
TEST(ReportCommand, AMissingFileIsAnEmptyReportAndStaysMissing) {
  ReportFolder place("report-missing");
  const struct {
    ReportFormat format;
    const char* expected;
  } forms[] = {
      {ReportFormat::Table, "Rider report for 12-23-2026\n\nNo riders.\n"},
      {ReportFormat::Json, "[]\n"},
      {ReportFormat::Csv, REPORT_CSV_HEADER},
  };
  for (const auto& form : forms) {
    const ReportOutcome outcome = place.report(form.format);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, form.expected);
  }
  // Checked after all three reports, to show that none of them created the file.
  EXPECT_FALSE(std::filesystem::exists(place.folder / "spinlog.dat"));
}

TEST(ReportCommand, OnlyTheSevenSlotsAreRead) {
  ReportFolder place("report-long");
  Bytes bytes;
  // Nine full records, two more than the seven slots that may be read.
  for (int slot = 1; slot <= 9; ++slot) {
    const Bytes one =
        riderRecord(std::string("R").append(std::to_string(slot)), 30, 1, "12-01-2026", {});
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  place.write(bytes);
  const ReportOutcome outcome = place.report(ReportFormat::Csv);
  // The leading line break ties the match to the slot column at the start of a row, so a 7 or 8 in
  // another column cannot match. Finding slot 7 shows that reading did not stop too early.
  EXPECT_NE(outcome.output.find("\n7,R7,"), std::string::npos);
  EXPECT_EQ(outcome.output.find("\n8,"), std::string::npos);
}

} // namespace
