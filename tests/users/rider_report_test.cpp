/*
 * Builds reports for a single rider and checks how names and unknown values are written as JSON
 * and as CSV. Two helpers cut the name field out of the full report, so the escaping is tested
 * through the same call that writes a whole report.
 */
#include "users/rider_report.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
RiderStanding named(const std::string& name) {
  RiderStanding rider;
  rider.slot = 5;
  rider.name = name;
  return rider;
}

// Takes the text between the name's key, 8 characters long, and the age's key, with the quotes of
// the JSON string included.
std::string nameInJson(const std::string& name) {
  const std::string out = riderReport({named(name)}, ReportFormat::Json, "12-23-2026");
  const std::size_t from = out.find("\"name\": ") + 8;
  return out.substr(from, out.find(", \"age\"") - from);
}

// Slot 5 from named() marks the start of the rider's line, and the zeros of the unset numbers mark
// the name's end. A comma inside the name therefore does not cut it short.
std::string nameInCsv(const std::string& name) {
  const std::string out = riderReport({named(name)}, ReportFormat::Csv, "12-23-2026");
  const std::size_t from = out.find("\n5,") + 3;
  return out.substr(from, out.find(",0,0,0") - from);
}

TEST(RiderReport, JsonStringsAreEscapedAndAscii) {
  const struct {
    std::string name, json;
  } cases[] = {
      {"Ann", "\"Ann\""},
      {"Say \"hi\"", "\"Say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"Jos\xC3\xA9", "\"Jos\\u00E9\""},
      {"\xE2\x99\xA5", "\"\\u2665\""},
      {"", "\"\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nameInJson(c.name), c.json) << c.name;
}

TEST(RiderReport, CsvQuotesOnlyWhereAFieldNeedsIt) {
  const struct {
    std::string name, csv;
  } cases[] = {
      {"Ann", "Ann"},
      {"Ann, Bea", "\"Ann, Bea\""},
      {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
      {"Jos\xC3\xA9", "Jos\xC3\xA9"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nameInCsv(c.name), c.csv) << c.name;
}

TEST(RiderReport, NothingKnownIsNullInJsonAndEmptyInCsv) {
  RiderStanding rider = named("Ann");
  rider.ridesToRaiseLevel = std::nullopt;
  rider.keepLevelUntil = std::nullopt;
  rider.daysSinceLastRide = std::nullopt;
  const std::string json = riderReport({rider}, ReportFormat::Json, "12-23-2026");
  EXPECT_NE(json.find("\"days_since_last_ride\": null, \"keep_level_until\": null"),
            std::string::npos);
  EXPECT_NE(json.find("\"rides_to_raise_level\": null"), std::string::npos);
  const std::string csv = riderReport({rider}, ReportFormat::Csv, "12-23-2026");
  // An unknown value leaves its field empty, while a flag is still written as false.
  EXPECT_NE(csv.find(",,,,,,false,,false,,,\n"), std::string::npos) << csv;
}
} // namespace
