#pragma once
#include "console/backend/pc_keys.h"
#include <cstdint>

namespace rideo {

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

constexpr Key Home = extended(PcKeys::Home.plain);
constexpr Key Up = extended(PcKeys::Up.plain);
constexpr Key PageUp = extended(PcKeys::PageUp.plain);
constexpr Key Left = extended(PcKeys::Left.plain);
constexpr Key Right = extended(PcKeys::Right.plain);
constexpr Key End = extended(PcKeys::End.plain);
constexpr Key Down = extended(PcKeys::Down.plain);
constexpr Key PageDown = extended(PcKeys::PageDown.plain);
constexpr Key Insert = extended(PcKeys::Insert.plain);
constexpr Key Delete = extended(PcKeys::Delete.plain);
constexpr Key CtrlLeft = extended(PcKeys::Left.ctrl);
constexpr Key CtrlRight = extended(PcKeys::Right.ctrl);
constexpr Key CtrlEnd = extended(PcKeys::End.ctrl);
constexpr Key CtrlPageDown = extended(PcKeys::PageDown.ctrl);
constexpr Key CtrlHome = extended(PcKeys::Home.ctrl);
constexpr Key CtrlPageUp = extended(PcKeys::PageUp.ctrl);
constexpr Key function(int n) {
  return extended(PcKeys::function(n).plain);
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
} // namespace rideo
