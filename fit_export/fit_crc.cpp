/*
 * Folds bytes one at a time, lowest bit first, into a running CRC, so passing an earlier result
 * back in continues it over further bytes.
 */
#include "fit_export/fit_crc.h"

namespace rideo {

namespace FitCrc {
std::uint16_t update(std::uint16_t crc, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                           : static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}
} // namespace FitCrc
} // namespace rideo
