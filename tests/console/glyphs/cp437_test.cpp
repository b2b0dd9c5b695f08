/*
 * Compares the console's code page 437 table with the C library's and then checks the way back
 * from Unicode to a code.
 */
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

using namespace rideo;

namespace {
// glibc's own code page 437 table, as another reader of the same bytes.
std::string iconvUtf8(std::uint8_t code) {
  iconv_t cd = ::iconv_open("UTF-8", "CP437");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  EXPECT_NE(::iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1));
  ::iconv_close(cd);
  // iconv lowers outLeft by the bytes it writes: a three-byte character leaves 5 of 8, so 3 are
  // returned.
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp437, ThePrintableCodesAreTheCodePagesOwn) {
  for (int code = 32; code < 256; ++code) {
    // iconv reads 127 as the delete control, not as the glyph the PC shows, so the next test
    // covers it.
    if (code == 127)
      continue;
    EXPECT_EQ(Cp437::utf8(static_cast<std::uint8_t>(code)),
              iconvUtf8(static_cast<std::uint8_t>(code)))
        << code;
  }
}

TEST(Cp437, TheControlCodesShowTheirPcGlyphs) {
  const struct {
    std::uint8_t code;
    const char* glyph;
  } cases[] = {{0, " "},       {1, "\u263A"},  {7, "\u2022"},
               {13, "\u266A"}, {31, "\u25BC"}, {127, "\u2302"}};
  for (const auto& c : cases)
    EXPECT_EQ(Cp437::utf8(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, EveryGlyphButCodeZerosLeadsBackToItsCode) {
  // Code 0 is left out because it shows a blank like code 32, and a space leads back to 32.
  for (int code = 1; code < 256; ++code) {
    const auto decoded = Utf8::decode(Cp437::utf8(static_cast<std::uint8_t>(code)));
    // Stops the test before decoded[0] could read an empty result.
    ASSERT_EQ(decoded.size(), 1u) << code;
    EXPECT_EQ(Cp437::fromUnicode(decoded[0]), code) << code;
  }
  EXPECT_EQ(Cp437::fromUnicode(U' '), 32);
  EXPECT_EQ(Cp437::fromUnicode(U'\u20AC'), std::nullopt); // the euro sign is not on the page
  EXPECT_EQ(Cp437::toUtf8("A\x01\xB0"), "A\u263A\u2591");
}
} // namespace
