#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace rideo {

// The scan codes a PC's keyboard BIOS gives for the keys without a character code, and
// for the keys that lose their character with Alt. Every backend translates through this
// one table, so a key gives the same code wherever it is pressed.
namespace PcKeys {
// Modifier bits, numbered as terminals number them (their modifier parameter less one).
constexpr unsigned Shift = 1, Alt = 2, Ctrl = 4;

// A key's scan code alone and with Shift, Ctrl or Alt.
struct Forms {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr Forms Home{0x47, 0x47, 0x77, 0x97};
constexpr Forms Up{0x48, 0x48, 0x8D, 0x98};
constexpr Forms PageUp{0x49, 0x49, 0x84, 0x99};
constexpr Forms Left{0x4B, 0x4B, 0x73, 0x9B};
constexpr Forms Right{0x4D, 0x4D, 0x74, 0x9D};
constexpr Forms End{0x4F, 0x4F, 0x75, 0x9F};
constexpr Forms Down{0x50, 0x50, 0x91, 0xA0};
constexpr Forms PageDown{0x51, 0x51, 0x76, 0xA1};
constexpr Forms Insert{0x52, 0x52, 0x92, 0xA2};
constexpr Forms Delete{0x53, 0x53, 0x93, 0xA3};

// F1 to F12.
constexpr Forms function(int n) {
  if (n <= 10) {
    const auto i = static_cast<std::uint8_t>(n - 1);
    return {static_cast<std::uint8_t>(0x3B + i), static_cast<std::uint8_t>(0x54 + i),
            static_cast<std::uint8_t>(0x5E + i), static_cast<std::uint8_t>(0x68 + i)};
  }
  const auto i = static_cast<std::uint8_t>(n - 11);
  return {static_cast<std::uint8_t>(0x85 + i), static_cast<std::uint8_t>(0x87 + i),
          static_cast<std::uint8_t>(0x89 + i), static_cast<std::uint8_t>(0x8B + i)};
}

// Alt wins over Ctrl, and Ctrl over Shift, as in the BIOS.
constexpr std::uint8_t scan(Forms key, unsigned modifiers) {
  return (modifiers & Alt)     ? key.alt
         : (modifiers & Ctrl)  ? key.ctrl
         : (modifiers & Shift) ? key.shift
                               : key.plain;
}

constexpr std::uint8_t ShiftTab = 0x0F;
constexpr std::uint8_t CtrlAt = 0x03; // Ctrl+2, the PC's NUL key
constexpr std::uint8_t AltEscape = 0x01;
constexpr std::uint8_t AltBackspace = 0x0E;
constexpr std::uint8_t AltEnter = 0x1C;
constexpr std::uint8_t AltTab = 0xA5;

// Alt with a key of the typewriter block, named by what it types on a US keyboard,
// shifted or not. Nothing for a key without an Alt code.
constexpr std::optional<std::uint8_t> altScan(char32_t typed) {
  constexpr std::array<std::uint8_t, 26> Letters{
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (typed >= 'a' && typed <= 'z')
    return Letters[typed - 'a'];
  if (typed >= 'A' && typed <= 'Z')
    return Letters[typed - 'A'];
  if (typed >= '1' && typed <= '9')
    return static_cast<std::uint8_t>(0x78 + (typed - '1'));
  struct Other {
    char32_t plain, shifted;
    std::uint8_t scan;
  };
  constexpr std::array<Other, 21> Others{{
      {'0', ')', 0x81},  {'!', '!', 0x78}, {'@', '@', 0x79},  {'#', '#', 0x7A}, {'$', '$', 0x7B},
      {'%', '%', 0x7C},  {'^', '^', 0x7D}, {'&', '&', 0x7E},  {'*', '*', 0x7F}, {'(', '(', 0x80},
      {'-', '_', 0x82},  {'=', '+', 0x83}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
      {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
      {'/', '?', 0x35},
  }};
  for (const Other& o : Others)
    if (typed == o.plain || typed == o.shifted)
      return o.scan;
  return std::nullopt;
}
} // namespace PcKeys
} // namespace rideo
