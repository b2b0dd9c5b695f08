/*
 * Checks the built-in 8x8 and 8x16 glyphs against the console fonts installed on the system, then
 * checks the row order with shapes that are known beforehand. A glyph is a list of bytes, one for
 * each pixel row, so both sources can be compared directly.
 */
#include "console/glyphs/font.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace rideo;

namespace {
using Rows = std::vector<std::uint8_t>;

Rows builtIn(int height, std::uint8_t code) {
  if (height == 8)
    return {Font::glyph8x8(code).begin(), Font::glyph8x8(code).end()};
  return {Font::glyph8x16(code).begin(), Font::glyph8x16(code).end()};
}

// Glyph `at` of a console-data font, read straight from its file.
Rows fromFile(const std::string& font, int height, int at) {
  const std::string path =
      std::string(RIDEO_FONT_FOLDER) + "/" + font + "-8x" + std::to_string(height) + ".psf.gz";
  gzFile file = ::gzopen(path.c_str(), "rb");
  if (!file)
    return {};
  Rows rows(height);
  // The glyphs start after a 4-byte header and take one byte a row, so 'A' (65) at height 16
  // starts at 4 + 65 * 16 = 1044. The offset counts unpacked bytes.
  const bool read = ::gzseek(file, 4 + at * height, SEEK_SET) >= 0 &&
                    ::gzread(file, rows.data(), height) == height;
  ::gzclose(file);
  // An empty result stands for a failed open, seek or short read, and the caller asserts against
  // it before comparing.
  return read ? rows : Rows{};
}

TEST(Font, GlyphsAreTheConsoleFontsInCodePage437Layout) {
  struct Case {
    std::uint8_t code;
    const char* font;
    int at;
  };
  const Case cases[] = {{'A', "cp865", 'A'},
                        {'g', "cp865", 'g'},
                        {0x01, "cp865", 0x01},
                        {0x9C, "cp865", 0x9C},
                        {0xB0, "cp865", 0xB0},
                        {0xE1, "cp865", 0xE1},
                        {0xFE, "cp865", 0xFE},
                        // Where code page 865 leaves 437's layout, 850 has 437's glyph elsewhere.
                        {0x9B, "cp850", 0xBD},
                        {0x9D, "cp850", 0xBE},
                        {0xAF, "cp850", 0xAF}};
  for (int height : {8, 16})
    for (const Case& c : cases) {
      const Rows expected = fromFile(c.font, height, c.at);
      ASSERT_FALSE(expected.empty()) << c.font << " 8x" << height;
      EXPECT_EQ(builtIn(height, c.code), expected) << "8x" << height << " code " << int(c.code);
    }
}

TEST(Font, RowsRunTopToBottomFromTheFirstGlyph) {
  for (int height : {8, 16}) {
    SCOPED_TRACE("8x" + std::to_string(height));
    EXPECT_EQ(builtIn(height, 0x00), Rows(height, 0x00));
    EXPECT_EQ(builtIn(height, ' '), Rows(height, 0x00));
    EXPECT_EQ(builtIn(height, 0xDB), Rows(height, 0xFF));
    // Half blocks are uneven from top to bottom, so they expose a reversed row order that the
    // blank and full glyphs would hide.
    const Rows upperHalf = builtIn(height, 0xDF);
    const Rows lowerHalf = builtIn(height, 0xDC);
    EXPECT_EQ(upperHalf.front(), 0xFF);
    EXPECT_EQ(upperHalf.back(), 0x00);
    EXPECT_EQ(lowerHalf.front(), 0x00);
    EXPECT_EQ(lowerHalf.back(), 0xFF);
  }
}
} // namespace
