#pragma once
#include "console/glyphs/utf8.h"
#include <string_view>

using namespace rideo;

// Well-formed UTF-8 with no C0 or C1 control character, no DEL and no bidirectional control
// (which turns the text around it): text a terminal shows without acting on any of it.
inline bool isSafeText(std::string_view text) {
  while (!text.empty()) {
    const Utf8::Decoded d = Utf8::first(text);
    if (d.status != Utf8::Status::Valid)
      return false;
    const char32_t c = d.character;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      return false;
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
        c == 0x200F || c == 0x061C)
      return false;
    text.remove_prefix(d.length);
  }
  return true;
}
