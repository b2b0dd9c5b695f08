/*
 * Converts between UTF-8 bytes and code points. first judges one character, and decode calls it
 * repeatedly, dropping what it has consumed. encode is append on an empty string.
 */
#include "console/glyphs/utf8.h"
#include <cstdint>

namespace rideo {

namespace {
// C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they give 0
// like a stray continuation byte.
std::size_t lengthFromLead(std::uint8_t lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

bool continuation(char byte) {
  return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80;
}

constexpr Utf8::Decoded Invalid{Utf8::Status::Invalid, 0, 1};
} // namespace

namespace Utf8 {
Decoded first(std::string_view bytes) {
  if (bytes.empty())
    return {};
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = lengthFromLead(lead);
  if (length == 0)
    return Invalid;
  // Checked before the length, so E2 41 is Invalid at once instead of waiting for a third byte.
  for (std::size_t k = 1; k < length && k < bytes.size(); ++k)
    if (!continuation(bytes[k]))
      return Invalid;
  if (bytes.size() < length)
    return {};
  // The shift leaves the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k)
    c = (c << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3F);
  // Smallest character for each length; E0 80 80 decodes to 0, below 0x800, and is refused as
  // overlong.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return Invalid;
  return {Status::Valid, c, length};
}

std::vector<char32_t> decode(std::string_view bytes) {
  std::vector<char32_t> out;
  while (!bytes.empty()) {
    const Decoded d = first(bytes);
    if (d.status == Status::Valid)
      out.push_back(d.character);
    // An invalid byte costs one step, so decoding resumes at the next byte; a cut-off tail is
    // dropped whole.
    bytes.remove_prefix(d.status == Status::Incomplete ? bytes.size() : d.length);
  }
  return out;
}

// Six bits go into each continuation byte: U+20AC becomes E2 82 AC.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encode(char32_t c) {
  std::string out;
  append(out, c);
  return out;
}
} // namespace Utf8
} // namespace rideo
