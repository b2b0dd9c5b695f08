/*
 * Copies a text character by character, putting '?' for what must not reach the terminal; both
 * public forms share the one loop.
 */
#include "ride_log/logged_text.h"
#include "console/glyphs/utf8.h"

namespace rideo {

namespace LoggedText {
namespace {
bool control(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool bidirectionalControl(char32_t c) {
  return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e ||
         c == 0x200f || c == 0x061c;
}

// A line end counts as a control too, so the result stays on one line.
std::string shown(std::string_view text, bool keepBidirectional) {
  std::string shown;
  while (!text.empty()) {
    const Utf8::Decoded d = Utf8::first(text);
    const char32_t c = d.character;
    if (d.status != Utf8::Status::Valid || control(c) ||
        (!keepBidirectional && bidirectionalControl(c))) {
      shown += '?';
      // A refused character goes whole, giving one '?', but a broken byte goes alone, so a valid
      // character right after it survives.
      text.remove_prefix(d.status == Utf8::Status::Valid ? d.length : 1);
    } else {
      shown.append(text.substr(0, d.length));
      text.remove_prefix(d.length);
    }
  }
  return shown;
}
} // namespace

std::string safe(std::string_view text) {
  return shown(text, false);
}

std::string withoutControls(std::string_view text) {
  return shown(text, true);
}
} // namespace LoggedText
} // namespace rideo
