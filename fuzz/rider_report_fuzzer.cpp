/*
 * Feeds arbitrary bytes through record decoding, standings and report rendering, and aborts when
 * the output breaks a rule, which is how the fuzzer learns of a failure. Each report is split into
 * lines, checked and counted.
 */
#include "profile/user_record.h"
#include "rules/level_table.h"
#include "tests/support/safe_text.h"
#include "users/rider_report.h"
#include "users/rider_standing.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace rideo;

// Ten bytes of today's date text, then the profile file's records: every form of the report
// comes out as lines a terminal only shows, with one CSV row per rider.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t dateLength = std::min<std::size_t>(size, 10);
  const std::string today(reinterpret_cast<const char*>(data), dateLength);
  LevelTable levels;
  levels.load();
  std::vector<RiderStanding> riders;
  for (std::size_t at = dateLength, slot = 1; at < size && slot <= 7;
       at += UserRecord::Size, ++slot) {
    UserRecord record;
    // The last record may be cut short; the copy then stops at the end of the input.
    std::copy(data + at, data + std::min(size, at + UserRecord::Size), record.bytes.begin());
    if (!holdsRider(record))
      continue;
    UserProfile profile;
    profile.slot = static_cast<std::int16_t>(slot);
    UserRecord::decode(record, profile);
    // Each rider goes in twice, against a fixed date and the fuzzed one, so seven records give up
    // to 14 entries.
    riders.push_back(riderStanding(profile, levels, "12-23-2026"));
    riders.push_back(riderStanding(profile, levels, today));
  }
  for (const ReportFormat format : {ReportFormat::Table, ReportFormat::Json, ReportFormat::Csv}) {
    const std::string report = riderReport(riders, format, "12-23-2026");
    std::istringstream lines(report);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      if (!isSafeText(line))
        std::abort();
      if (format == ReportFormat::Json &&
          std::any_of(line.begin(), line.end(), [](char c) { return c & 0x80; }))
        std::abort();
    }
    // The extra line is the header: 14 entries need 15 lines, and a line break inside a field
    // would fail here.
    if (format == ReportFormat::Csv && count != riders.size() + 1)
      std::abort();
  }
  return 0;
}
