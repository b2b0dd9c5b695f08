/*
 * Turns a key name from the page into a console key: the named keys by table, anything else as a
 * single character through code page 437.
 */
#include "web/key_names.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <array>
#include <cstdint>
#include <utility>

namespace rideo {

namespace {
constexpr std::array<std::pair<std::string_view, Key>, 16> Named{{
    {"Enter", Keys::Enter},
    {"Escape", Keys::Escape},
    {"Backspace", Keys::Backspace},
    {"Tab", Keys::Tab},
    {"ArrowUp", Keys::Up},
    {"ArrowDown", Keys::Down},
    {"ArrowLeft", Keys::Left},
    {"ArrowRight", Keys::Right},
    {"Home", Keys::Home},
    {"End", Keys::End},
    {"PageUp", Keys::PageUp},
    {"PageDown", Keys::PageDown},
    {"Insert", Keys::Insert},
    {"Delete", Keys::Delete},
    {"F2", Keys::function(2)},
    {"F3", Keys::function(3)},
}};
} // namespace

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& [named, key] : Named)
    if (name == named)
      return key;
  // The name must be exactly one character: "Shift" gives no key, as its first character is 1 byte
  // of 5, while "é" is one character of 2 bytes and becomes code 0x82. Control characters are
  // refused, so keys such as Enter come by name only.
  const Utf8::Decoded c = Utf8::first(name);
  if (c.status != Utf8::Status::Valid || c.length != name.size() || c.character < 0x20 ||
      c.character == 0x7f)
    return std::nullopt;
  const std::optional<std::uint8_t> code = Cp437::fromUnicode(c.character);
  if (!code)
    return std::nullopt;
  return Keys::character(*code);
}
} // namespace rideo
