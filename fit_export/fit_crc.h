#pragma once
#include <cstdint>
#include <span>

namespace rideo {

// The FIT protocol's CRC-16 (the CRC-16/ARC polynomial, reflected, starting at 0): it
// guards the file header and the whole file.
namespace FitCrc {
std::uint16_t update(std::uint16_t crc, std::span<const std::uint8_t> bytes);
inline std::uint16_t of(std::span<const std::uint8_t> bytes) {
  return update(0, bytes);
}
} // namespace FitCrc
} // namespace rideo
