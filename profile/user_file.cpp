/*
 * Moves one rider between a numbered record of the file and a UserProfile, with UserRecord giving
 * the bytes. Each operation opens and closes the file itself, so no lock outlasts a call that
 * returns.
 */
#include "profile/user_file.h"
#include "console/record_file.h"
#include "profile/user_record.h"
#include <algorithm>

namespace rideo {

namespace UserFile {
namespace {
void readSlot(std::int16_t slot, UserProfile& profile) {
  const auto bytes = RecordFile::read(slot);
  UserRecord record;
  // The record starts as zeros, so a read that comes back short leaves its tail zero.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
  UserRecord::decode(record, profile);
  profile.slot = slot;
}
} // namespace

void load(std::int16_t slot, UserProfile& profile) {
  RecordFile::open(Name, UserRecord::Size);
  readSlot(slot, profile);
  RecordFile::close();
}

void save(std::int16_t slot, const UserProfile& profile) {
  RecordFile::open(Name, UserRecord::Size);
  RecordFile::lock(LockWait);
  RecordFile::write(slot, UserRecord::encode(profile).bytes);
  RecordFile::close();
}

void update(std::int16_t slot, const std::function<bool(UserProfile&)>& change) {
  RecordFile::open(Name, UserRecord::Size);
  RecordFile::lock(LockWait);
  UserProfile profile;
  readSlot(slot, profile);
  // The lock is held while `change` runs, so time spent there counts against the LockWait of other
  // copies.
  if (change(profile))
    RecordFile::write(slot, UserRecord::encode(profile).bytes);
  RecordFile::close();
}
} // namespace UserFile
} // namespace rideo
