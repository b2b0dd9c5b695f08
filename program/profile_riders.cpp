#include "program/profile_riders.h"
#include "console/record_snapshot.h"
#include "profile/user_file.h"
#include "profile/user_record.h"
#include "rules/text_forms.h"
#include <algorithm>

namespace rideo {

ProfileRiders profileRiders(const std::string& profileFile) {
  const StoredRecords stored = RecordSnapshot::read(profileFile, UserRecord::Size, UserFile::Slots);
  ProfileRiders riders;
  for (std::size_t i = 0; i < stored.records.size(); ++i) {
    UserRecord record;
    std::copy(stored.records[i].begin(), stored.records[i].end(), record.bytes.begin());
    if (!holdsRider(record))
      continue;
    UserProfile profile;
    UserRecord::decode(record, profile);
    const RiderHeart::Key key{static_cast<std::int64_t>(i + 1),
                              TextForms::storedText(profile.name).text};
    riders.bySlot[static_cast<int>(i + 1)] = key;
    riders.ages[key] = profile.age;
  }
  return riders;
}
} // namespace rideo
