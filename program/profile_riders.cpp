/*
 * Fills both maps in one pass over the stored riders, so that a key found by its slot also has an
 * age.
 */
#include "program/profile_riders.h"
#include "rules/text_forms.h"
#include "users/stored_riders.h"

namespace rideo {

ProfileRiders profileRiders(const std::string& profileFile) {
  ProfileRiders riders;
  for (const UserProfile& profile : readStoredRiders(profileFile).riders) {
    const RiderHeart::Key key{profile.slot, TextForms::storedText(profile.name).text};
    riders.bySlot[profile.slot] = key;
    riders.ages[key] = profile.age;
  }
  return riders;
}
} // namespace rideo
