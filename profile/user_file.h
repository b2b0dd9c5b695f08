#pragma once
#include "profile/user_profile.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace rideo {

// The riders' file in the current directory: record n is slot n, 1 to 7.
namespace UserFile {
inline constexpr std::string_view Name = "spinlog.dat";
inline constexpr std::int16_t Slots = 7;
// How long a write waits for another copy of the program to give the file's lock back.
inline constexpr std::chrono::seconds LockWait{10};

// A slot beyond the end of the file reads as zero bytes: no name, level 0.
void load(std::int16_t slot, UserProfile& profile);
// Writes every byte of the slot's record, under the file's lock.
void save(std::int16_t slot, const UserProfile& profile);
// Reads the slot's record again under the file's lock and writes back what `change` made of
// it before the lock is given back, so a copy of the program never writes over what another
// wrote since this one loaded the slot. `change` gives false to leave the record as it is.
// A lock held elsewhere past LockWait fails with the file as it was.
void update(std::int16_t slot, const std::function<bool(UserProfile&)>& change);
} // namespace UserFile
} // namespace rideo
