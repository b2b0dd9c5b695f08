#include "ride_log/logged_text.h"
#include "console/glyphs/utf8.h"

namespace LoggedText {
std::string safe(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const Utf8::Decoded d = Utf8::first(text);
    const char32_t c = d.character;
    if (d.status != Utf8::Status::Valid || c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
      shown += '?';
      // A bad byte is dropped alone, so decoding resumes at the next one; a valid control
      // character goes whole, so the two bytes C2 9B give one '?'.
      text.remove_prefix(d.status == Utf8::Status::Valid ? d.length : 1);
    } else {
      shown.append(text.substr(0, d.length));
      text.remove_prefix(d.length);
    }
  }
  return shown;
}
} // namespace LoggedText
