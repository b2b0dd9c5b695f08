#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Well-formed UTF-8 with no C0 or C1 control character and no DEL: text a terminal shows
// without acting on any of it.
inline bool isSafeText(std::string_view text) {
  static constexpr char32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t extra = 0;
    char32_t c = lead;
    if ((lead & 0xE0) == 0xC0)
      extra = 1, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3, c = lead & 0x07;
    else if (lead >= 0x80)
      return false;
    if (at + extra >= text.size() && extra > 0)
      return false;
    for (std::size_t i = 1; i <= extra; ++i) {
      const auto next = static_cast<std::uint8_t>(text[at + i]);
      if ((next & 0xC0) != 0x80)
        return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      return false;
    at += extra + 1;
  }
  return true;
}
