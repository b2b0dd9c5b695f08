/*
 * Copies texts into fixed-width byte fields, cutting or padding them to fit, and splits 16-bit
 * words into two bytes and back.
 */
#include "console/text_field.h"
#include <algorithm>

namespace rideo {

namespace TextField {
void store(std::span<std::uint8_t> field, std::string_view text) {
  std::size_t kept = std::min(field.size(), text.size());
  std::copy_n(text.begin(), kept, field.begin());
  std::fill(field.begin() + kept, field.end(), static_cast<std::uint8_t>(' '));
}

std::string read(std::span<const std::uint8_t> field) {
  return std::string(field.begin(), field.end());
}
} // namespace TextField

namespace Word16 {
void store(std::span<std::uint8_t> bytes, std::int16_t value) {
  auto word = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

// Both bytes must be there. FE FF joins to 0xFFFE, which is 65534, and the cast turns that into
// -2.
std::int16_t read(std::span<const std::uint8_t> bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
} // namespace Word16
} // namespace rideo
