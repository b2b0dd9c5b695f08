/*
 * Translates between code page 437 and Unicode through one table built on first use. The table
 * joins a fixed list for codes 0 to 31, a fixed glyph for 127, plain ASCII, and iconv's answers
 * for 128 to 255. Lookups by code index the UTF-8 strings; lookups by character search the reverse
 * map.
 */
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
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

// The upper half from glibc's own code page 437 table.
char32_t upperFromIconv(iconv_t cd, std::uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  char32_t out[2] = {0, 0};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  // A failed iconv_open or an unconverted byte gives a question mark, so the table is complete
  // either way.
  if (cd == reinterpret_cast<iconv_t>(-1) ||
      ::iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1))
    return U'?';
  return out[0];
}

struct Table {
  std::array<std::string, 256> utf8;
  std::unordered_map<char32_t, std::uint8_t> codes;
  Table() {
    // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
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
      utf8[code] = Utf8::encode(c);
      // Code 0 also shows as a blank. As emplace keeps the first entry for a character, adding it
      // would make a space map to 0 instead of 32. The same rule keeps '?' at 63 when upper codes
      // fall back to it.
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
