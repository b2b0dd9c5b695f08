/*
 * Runs the rider report over profile files written for the purpose and compares the whole output
 * as a table, as JSON and as CSV. The tests build the file from 74-byte records in a ReportFolder,
 * which always reports as of 12-23-2026, so the day counts do not depend on the clock. Besides the
 * exact forms, they check that a missing file is not created and that records after the seventh
 * are ignored.
 */
#include "app/report_command.h"
#include "tests/e2e/program_run.h"
#include "tests/support/safe_text.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
using Bytes = std::vector<unsigned char>;

// Four slots: a rider in training, a slot never written, a rider back from a pause, and a
// damaged record cut short by the end of the file.
Bytes fixtureFile() {
  Bytes bytes = riderRecord("Ann", 35, 4, "12-01-2026", {"12-22-2026", "12-20-2026"});
  // A slot's place in the file is its number, so the second record is filled with zeros to keep
  // the next one in slot 3.
  bytes.resize(2 * 74, 0);
  const Bytes bea = riderRecord("Bea, \"B\"", 52, 9, "11-02-2026",
                                {"12-13-2026", "12-12-2026", "12-10-2026", "12-08-2026"});
  bytes.insert(bytes.end(), bea.begin(), bea.end());
  // The name carries an escape sequence, the byte 0x82 and a DEL, to show what the report does
  // with characters that a terminal would act on.
  Bytes damaged = riderRecord("Cy\x1b[2J\x82\x7f", 200, 13, "99-99-9999", {"12-21-2026"});
  // The latest ride date ends at byte 44, so the cut at 60 leaves it whole and the report can
  // still count from it.
  damaged.resize(60);
  bytes.insert(bytes.end(), damaged.begin(), damaged.end());
  return bytes;
}

// The folder is removed together with the object, so a test has to keep it alive until its last
// report and its last look at the files.
struct ReportFolder {
  explicit ReportFolder(const std::string& name) : folder(TestPaths::freshFolder(name)) {}
  ~ReportFolder() { std::filesystem::remove_all(folder); }
  void write(const Bytes& bytes) const {
    // The stream closes at the end of this function, so the bytes are in the file before a report
    // reads it.
    std::ofstream out(folder / "spinlog.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  ReportOutcome report(ReportFormat format) const {
    return reportOnRiders((folder / "spinlog.dat").string(), format, "12-23-2026");
  }
  std::filesystem::path folder;
};

// The levels follow from the dates. Ann's last ride was on 12-22, and seven days on is 12-29; a
// ride today makes three with 12-22 and 12-20, enough for level 5. Bea's last ride is 10 days
// back, so level 9 drops to 8 and the plan shown is that of level 8, 16 minutes. She needs four
// new rides, because her old ones are too far back to count with them. Level 13 has no plan, hence
// the zeros and "never". Slot 2 was never written and is left out.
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
  {"slot": 1, "name": "Ann", "age": 35, "level": 4, "levelAtNextStart": 4, "planMinutes": 12, "planRidesPerWeek": 3, "planSpeedMph": 20, "planMetersPerRide": 10666, "startDate": "12-01-2026", "lastRide1": "12-22-2026", "lastRide2": "12-20-2026", "lastRide3": "", "lastRide4": "", "daysSinceLastRide": 1, "keepLevelUntil": "12-29-2026", "rideTodayRaisesLevel": true, "ridesToRaiseLevel": 1, "damaged": false},
  {"slot": 3, "name": "Bea, \"B\"", "age": 52, "level": 9, "levelAtNextStart": 8, "planMinutes": 16, "planRidesPerWeek": 4, "planSpeedMph": 20, "planMetersPerRide": 12800, "startDate": "11-02-2026", "lastRide1": "12-13-2026", "lastRide2": "12-12-2026", "lastRide3": "12-10-2026", "lastRide4": "12-08-2026", "daysSinceLastRide": 10, "keepLevelUntil": null, "rideTodayRaisesLevel": false, "ridesToRaiseLevel": 4, "damaged": false},
  {"slot": 4, "name": "Cy?[2J\u00E9?", "age": 200, "level": 13, "levelAtNextStart": 13, "planMinutes": 0, "planRidesPerWeek": 0, "planSpeedMph": 0, "planMetersPerRide": 0, "startDate": "99-99-9999", "lastRide1": "12-21-2026", "lastRide2": "", "lastRide3": "", "lastRide4": "", "daysSinceLastRide": 2, "keepLevelUntil": "12-28-2026", "rideTodayRaisesLevel": false, "ridesToRaiseLevel": null, "damaged": true}
]
)";
// CSV has no null, so the same values are empty fields. Bea's name holds a comma and quotes, so
// the field is quoted and its inner quotes are doubled.
const char* const FixtureCsv =
    R"(slot,name,age,level,levelAtNextStart,planMinutes,planRidesPerWeek,planSpeedMph,planMetersPerRide,startDate,lastRide1,lastRide2,lastRide3,lastRide4,daysSinceLastRide,keepLevelUntil,rideTodayRaisesLevel,ridesToRaiseLevel,damaged
1,Ann,35,4,4,12,3,20,10666,12-01-2026,12-22-2026,12-20-2026,,,1,12-29-2026,true,1,false
3,"Bea, ""B""",52,9,8,16,4,20,12800,11-02-2026,12-13-2026,12-12-2026,12-10-2026,12-08-2026,10,,false,4,false
4,Cy?[2Jé?,200,13,13,0,0,0,0,99-99-9999,12-21-2026,,,,2,12-28-2026,false,,true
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
    // getline takes off the line ends, so the check sees only the text of each line. It would
    // catch a control character even if the expected text had been changed to include it.
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(isSafeText(line)) << line;
  }
}

// Having no file is not an error: the status is 0, and each form still gives its empty shape, with
// CSV keeping its header row.
TEST(ReportCommand, AMissingFileIsAnEmptyReportAndStaysMissing) {
  ReportFolder place("report-missing");
  const struct {
    ReportFormat format;
    const char* expected;
  } forms[] = {
      {ReportFormat::Table, "Rider report for 12-23-2026\n\nNo riders.\n"},
      {ReportFormat::Json, "[]\n"},
      {ReportFormat::Csv, "slot,name,age,level,levelAtNextStart,planMinutes,planRidesPerWeek,"
                          "planSpeedMph,planMetersPerRide,startDate,lastRide1,lastRide2,"
                          "lastRide3,lastRide4,daysSinceLastRide,keepLevelUntil,"
                          "rideTodayRaisesLevel,ridesToRaiseLevel,damaged\n"},
  };
  for (const auto& form : forms) {
    const ReportOutcome outcome = place.report(form.format);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, form.expected);
  }
  // Reporting only reads, so asking for a report must not leave a new profile file behind.
  EXPECT_FALSE(std::filesystem::exists(place.folder / "spinlog.dat"));
}

TEST(ReportCommand, OnlyTheSevenSlotsAreRead) {
  ReportFolder place("report-long");
  Bytes bytes;
  // Nine records are two more than the report may read. The names R1 to R9 tell which ones came
  // through.
  for (int slot = 1; slot <= 9; ++slot) {
    const Bytes one =
        riderRecord(std::string("R").append(std::to_string(slot)), 30, 1, "12-01-2026", {});
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  place.write(bytes);
  const ReportOutcome outcome = place.report(ReportFormat::Csv);
  // The line break before the number ties the search to the slot column, so a 7 or 8 elsewhere in
  // a row cannot match.
  EXPECT_NE(outcome.output.find("\n7,R7,"), std::string::npos);
  EXPECT_EQ(outcome.output.find("\n8,"), std::string::npos);
}

} // namespace
