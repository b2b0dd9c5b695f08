#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace rideo {

// SHA-256 (FIPS 180-4) of a few bytes, for the phones' token hashes: a library's would map
// and set up far more than the hash for what is hashed once per pairing and per visit.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);
} // namespace rideo
