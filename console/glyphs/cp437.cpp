#include "console/glyphs/cp437.h"
#include <array>
#include <iconv.h>
#include <unordered_map>

namespace {
// The PC shows glyphs for the control codes too; iconv maps those to controls.
constexpr std::array<char32_t, 32> LowGlyphs{
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t DeleteGlyph = U'\u2302';

std::string encodeUtf8(char32_t c) {
  std::string out;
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
  return out;
}

// The upper half from glibc's own code page 437 table.
char32_t upperFromIconv(iconv_t cd, std::uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  char32_t out[2] = {0, 0};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (cd == reinterpret_cast<iconv_t>(-1) ||
      ::iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1))
    return U'?';
  return out[0];
}

struct Table {
  std::array<char32_t, 256> unicode{};
  std::array<std::string, 256> utf8;
  std::unordered_map<char32_t, std::uint8_t> codes;
  Table() {
    iconv_t cd = ::iconv_open("UTF-32LE", "CP437");
    for (int code = 0; code < 256; ++code) {
      char32_t c;
      if (code < 32)
        c = LowGlyphs[code];
      else if (code == 127)
        c = DeleteGlyph;
      else if (code < 128)
        c = static_cast<char32_t>(code);
      else
        c = upperFromIconv(cd, static_cast<std::uint8_t>(code));
      unicode[code] = c;
      utf8[code] = encodeUtf8(c);
      if (code != 0)
        codes.emplace(c, static_cast<std::uint8_t>(code));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
      ::iconv_close(cd);
  }
};

const Table& table() {
  static const Table t;
  return t;
}
} // namespace

namespace Cp437 {
char32_t toUnicode(std::uint8_t code) {
  return table().unicode[code];
}

std::optional<std::uint8_t> fromUnicode(char32_t c) {
  if (c == U' ')
    return std::uint8_t{32};
  auto found = table().codes.find(c);
  if (found == table().codes.end())
    return std::nullopt;
  return found->second;
}

std::string_view utf8(std::uint8_t code) {
  return table().utf8[code];
}

std::string toUtf8(std::string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (char c : codes)
    out += utf8(static_cast<std::uint8_t>(c));
  return out;
}
} // namespace Cp437
