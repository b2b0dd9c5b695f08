#pragma once
#include "profile/user_profile.h"
#include <string>
#include <vector>

namespace rideo {

// The riders of a profile file as it is on disk, each with its slot: read for a report,
// without the program's own record-file rules (nothing made, locked or written).
struct StoredRiders {
  std::vector<UserProfile> riders; // only the slots that hold a rider (holdsRider)
  std::string error;               // one line on why the file could not be read; empty when it was
};
StoredRiders readStoredRiders(const std::string& profileFile);
} // namespace rideo
