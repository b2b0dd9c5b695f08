#pragma once
#include "profile/user_profile.h"
#include <array>
#include <cstdint>

namespace rideo {

// One rider as stored in the profile file: name 20, start date 10, age and level as
// 16-bit words low byte first, then the four ride dates of 10 each.
struct UserRecord {
  static constexpr int Size = 74;
  static constexpr int NameWidth = 20;
  static constexpr int DateWidth = 10;
  std::array<std::uint8_t, Size> bytes{};

  // Texts are cut or padded with spaces to their fields; every byte is set.
  static UserRecord encode(const UserProfile& profile);
  // Every byte of each field is kept, so texts come back at their full widths.
  // The slot is the record number, not part of the record.
  static void decode(const UserRecord& record, UserProfile& profile);
};
} // namespace rideo
