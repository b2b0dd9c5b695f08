#pragma once
#include "users/user_profile.h"
#include <cstdint>
#include <string_view>

// The riders' file in the current directory: record n is slot n, 1 to 7.
namespace UserFile {
inline constexpr std::string_view Name = "spinlog.dat";
inline constexpr std::int16_t Slots = 7;

// A slot beyond the end of the file reads as zero bytes: no name, level 0.
void load(std::int16_t slot, UserProfile& profile);
// Writes every byte of the slot's record.
void save(std::int16_t slot, const UserProfile& profile);
} // namespace UserFile
