/*
 * Runs the real binary on a folder with two riders and a ride log, and checks fitness, fatigue and
 * form in the table, the JSON and the CSV of the report. The rides are dated relative to the
 * current day, because the loads fade with the days up to today and fixed dates would give other
 * figures on each run. One rider has a load and the other has none, so both the numbers and their
 * absence are seen in each form.
 */
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/run_today.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>

// `rideometrics --report` with fitness, fatigue and form from the ride log's loads, by the
// program's own today.
namespace {
namespace fs = std::filesystem;

// Reorders the parts by position: "12-21-2026" becomes "2026-12-21T07:00:00+00:00". An argument of
// -1 gives yesterday.
std::string isoStart(int daysAfterToday) {
  const std::string date = RunToday::plus(daysAfterToday); // MM-DD-YYYY
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + "T07:00:00+00:00";
}

// Ann (30: maximum 190, threshold 171) rode yesterday without a strap and today an hour at her
// threshold, a load of 100: fitness 100 (1 - e^(-1/42)) = 2.353, fatigue 100 (1 - e^(-1/7)) =
// 13.312, form -10.959. Bob rode without a strap only.
void writeFolder(const fs::path& folder) {
  writeRiders(folder, {riderRecord("Ann", 30, 3, "12-01-2026", {}),
                      riderRecord("Bob", 45, 1, "12-01-2026", {})});
  // The recursion runs i from 0 to 3599, so ride 2 gets 3600 beats of 171, one a second at 0.25 to
  // 3599.25, matching its 3600.0 seconds.
  PlainSqlite::run(
      folder / "ridelog.db",
      std::string(PlainSqlite::VersionOneSchema) + PlainSqlite::VersionTwoAdditions +
          "INSERT INTO rides VALUES (1, 1, 'Ann', '" + isoStart(-1) +
          "', 3, 20, 60.0, 100.0, 'warm-up', 'stopped', 3, NULL, NULL);"
          "INSERT INTO rides VALUES (2, 1, 'Ann', '" +
          isoStart(0) +
          "', 3, 50, 3600.0, 20000.0, 'cool-down', 'completed', 3, 171, 171);"
          "INSERT INTO rides VALUES (3, 2, 'Bob', '" +
          isoStart(0) +
          "', 1, 12, 60.0, 100.0, 'warm-up', 'stopped', 1, NULL, NULL);"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3599) "
          "INSERT INTO heart_rate SELECT 2, i + 0.25, 171 FROM n;"
          "PRAGMA application_id = 1380533317; PRAGMA user_version = 3;");
}

TEST(ReportTraining, FitnessFatigueAndFormOfEachRiderWithLoads) {
  const fs::path folder = TestPaths::freshFolder("report-training");
  writeFolder(folder);
  const BinaryRun table = runBinary({"--report"}, folder);
  ASSERT_EQ(table.status, 0) << table.error;
  // Ann's part ends where slot 2 begins, so a figure printed for Bob can't satisfy the check.
  const std::string ann = table.output.substr(0, table.output.find("Slot 2"));
  EXPECT_NE(ann.find("\n  Fitness (42 days)          2.4\n  Fatigue (7 days)           13.3\n"
                     "  Form                       -11.0\n"),
            std::string::npos)
      << ann;
  EXPECT_EQ(table.output.find("Fitness", table.output.find("Slot 2")), std::string::npos);

  const BinaryRun json = runBinary({"--report", "--json"}, folder);
  const std::size_t at = json.output.find("\"fitness\": ");
  ASSERT_NE(at, std::string::npos) << json.output;
  // 11 is the length of the key with its quotes, colon and space; "form" is three letters shorter,
  // hence 8. The first match is Ann's.
  const double fitness = std::stod(json.output.substr(at + 11));
  const double fatigue = std::stod(json.output.substr(json.output.find("\"fatigue\": ") + 11));
  const double form = std::stod(json.output.substr(json.output.find("\"form\": ") + 8));
  // Half a percent of room around the worked values, but form must equal the printed difference
  // almost exactly.
  EXPECT_NEAR(fitness, 2.3528313, 2.3528313 * 0.005);
  EXPECT_NEAR(fatigue, 13.3122100, 13.3122100 * 0.005);
  EXPECT_NEAR(form, fitness - fatigue, 1e-9);
  EXPECT_NE(json.output.find("\"fitness\": null, \"fatigue\": null, \"form\": null}\n]"),
            std::string::npos)
      << json.output;
  const BinaryRun csv = runBinary({"--report", "--csv"}, folder);
  EXPECT_TRUE(csv.output.ends_with(",,,\n")) << csv.output; // Bob's
}
} // namespace
