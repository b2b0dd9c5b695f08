#include "app/report_command.h"
#include "rules/level_table.h"
#include "console/record_snapshot.h"
#include "users/rider_standing.h"
#include "profile/user_file.h"
#include "profile/user_record.h"
#include <algorithm>

ReportOutcome reportOnRiders(const std::string& path, ReportFormat format, std::string_view today) {
  const StoredRecords stored = RecordSnapshot::read(path, UserRecord::Size, UserFile::Slots);
  if (!stored.error.empty())
    return {1, "", stored.error};
  LevelTable levels;
  levels.load();
  std::vector<RiderStanding> riders;
  for (std::size_t i = 0; i < stored.records.size(); ++i) {
    UserRecord record;
    std::copy(stored.records[i].begin(), stored.records[i].end(), record.bytes.begin());
    if (!holdsRider(record))
      continue;
    UserProfile profile;
    profile.slot = static_cast<std::int16_t>(i + 1);
    UserRecord::decode(record, profile);
    riders.push_back(riderStanding(profile, levels, today));
  }
  return {0, riderReport(riders, format, today), ""};
}
