#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rideo {

// Texts in fixed-width record fields, and 16-bit words stored low byte first.
namespace TextField {
// The first field.size() characters of text, padded with spaces.
void store(std::span<std::uint8_t> field, std::string_view text);
// Every byte of the field, spaces and zero bytes included.
std::string read(std::span<const std::uint8_t> field);
} // namespace TextField

namespace Word16 {
void store(std::span<std::uint8_t> bytes, std::int16_t value);
std::int16_t read(std::span<const std::uint8_t> bytes);
} // namespace Word16
} // namespace rideo
