/*
 * Moves one rider between a UserProfile and a numbered record, opening the file for the one
 * transfer and closing it after.
 */
#include "users/user_file.h"
#include "console/record_file.h"
#include "users/user_record.h"
#include <algorithm>

namespace UserFile {
void load(std::int16_t slot, UserProfile& profile) {
  RecordFile::open(Name, UserRecord::Size);
  const auto bytes = RecordFile::read(slot);
  UserRecord record;
  // A short read leaves the rest of the record at its initial zeros.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
  UserRecord::decode(record, profile);
  profile.slot = slot;
  RecordFile::close();
}

void save(std::int16_t slot, const UserProfile& profile) {
  RecordFile::open(Name, UserRecord::Size);
  RecordFile::write(slot, UserRecord::encode(profile).bytes);
  RecordFile::close();
}
} // namespace UserFile
