#pragma once
#include <cstdint>

// One key as the program sees it, whatever device it came from: a key with a
// character code (code page 437), or a key without one, named by its PC scan code.
struct Key {
  std::uint8_t code = 0; // character code; 0 for a key without one
  std::uint8_t scan = 0; // scan code of a key without a character code
  friend bool operator==(const Key&, const Key&) = default;
};

namespace Keys {
constexpr Key character(std::uint8_t code) {
  return Key{code, 0};
}
constexpr Key extended(std::uint8_t scan) {
  return Key{0, scan};
}
constexpr std::uint8_t ctrl(char letter) {
  return static_cast<std::uint8_t>(letter & 0x1F);
}

constexpr Key Backspace = character(8);
constexpr Key Tab = character(9);
constexpr Key Enter = character(13);
constexpr Key Escape = character(27);

// Scan codes of the keys without a character code.
constexpr std::uint8_t F1 = 0x3B; // F1 to F10 are 0x3B to 0x44
constexpr std::uint8_t F11 = 0x85;
constexpr std::uint8_t F12 = 0x86;
constexpr Key Home = extended(0x47);
constexpr Key Up = extended(0x48);
constexpr Key PageUp = extended(0x49);
constexpr Key Left = extended(0x4B);
constexpr Key Right = extended(0x4D);
constexpr Key End = extended(0x4F);
constexpr Key Down = extended(0x50);
constexpr Key PageDown = extended(0x51);
constexpr Key Insert = extended(0x52);
constexpr Key Delete = extended(0x53);
constexpr Key CtrlLeft = extended(0x73);
constexpr Key CtrlRight = extended(0x74);
constexpr Key CtrlEnd = extended(0x75);
constexpr Key CtrlPageDown = extended(0x76);
constexpr Key CtrlHome = extended(0x77);
constexpr Key CtrlPageUp = extended(0x84);
constexpr Key function(int n) {
  return extended(static_cast<std::uint8_t>(n <= 10 ? F1 + n - 1 : F11 + n - 11));
}
} // namespace Keys

// What a backend hands over from its input devices.
struct InputEvent {
  enum class Kind : std::uint8_t {
    Key,           // a key for the keyboard buffer
    Break,         // Ctrl+C or Ctrl+Break
    ModifierPress, // Shift, Ctrl or Alt pressed alone: ends a pause, buffers nothing
    Quit,          // the window was closed: end the program normally
    Failed,        // the input device failed: "Device unavailable"
  };
  Kind kind = Kind::Key;
  Key key{};
};
