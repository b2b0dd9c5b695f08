#include "ride_log/logged_text.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"

namespace LoggedText {
std::string riderName(std::string_view stored) {
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0'))
    stored.remove_suffix(1);
  std::string name;
  for (const char c : stored) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0)
      name += ' ';
    else if (code < 0x20 || code == 0x7f)
      name += '?';
    else if (code < 0x80)
      name += c;
    else
      name += Cp437::utf8(code);
  }
  return name;
}

std::string safe(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const Utf8::Decoded d = Utf8::first(text);
    const char32_t c = d.character;
    if (d.status != Utf8::Status::Valid || c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
      shown += '?';
      text.remove_prefix(d.status == Utf8::Status::Valid ? d.length : 1);
    } else {
      shown.append(text.substr(0, d.length));
      text.remove_prefix(d.length);
    }
  }
  return shown;
}
} // namespace LoggedText
