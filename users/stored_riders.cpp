/*
 * Takes a raw snapshot of the profile file and decodes the records that hold a rider, passing on
 * the snapshot's error text.
 */
#include "users/stored_riders.h"
#include "console/record_snapshot.h"
#include "profile/user_file.h"
#include "profile/user_record.h"
#include "users/rider_standing.h"
#include <algorithm>

namespace rideo {

StoredRiders readStoredRiders(const std::string& profileFile) {
  const StoredRecords stored = RecordSnapshot::read(profileFile, UserRecord::Size, UserFile::Slots);
  StoredRiders riders{{}, stored.error};
  for (std::size_t i = 0; i < stored.records.size(); ++i) {
    UserRecord record;
    std::copy(stored.records[i].begin(), stored.records[i].end(), record.bytes.begin());
    if (!holdsRider(record))
      continue;
    UserProfile& profile = riders.riders.emplace_back();
    // Skipped records still count: with only records 0 and 2 filled, the riders get slots 1 and 3.
    profile.slot = static_cast<std::int16_t>(i + 1);
    UserRecord::decode(record, profile);
  }
  return riders;
}
} // namespace rideo
