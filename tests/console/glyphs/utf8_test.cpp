/*
 * Checks UTF-8 decoding one character at a time, encoding at the limits of each length, and
 * decoding a whole text with damage in it.
 */
#include "console/glyphs/utf8.h"
#include <cstdint>
#include <gtest/gtest.h>

using namespace rideo;

namespace {
using Utf8::Status;

TEST(Utf8, TakesTheFirstCharacterOrSaysWhyNot) {
  // The length tells a caller how far to move on: the character's bytes when valid, 0 when more
  // bytes may complete it, and 1 when the first byte should be skipped. Some literals are split
  // because "A" is a hexadecimal digit and would otherwise join the escape before it.
  const struct {
    std::string_view bytes;
    Status status;
    char32_t character;
    std::size_t length;
  } cases[] = {
      {"Ab", Status::Valid, U'A', 1},
      {"\xC3\xA9x", Status::Valid, U'\u00E9', 2},
      {"\xE2\x98\xBA", Status::Valid, U'\u263A', 3},
      {"\xF0\x9F\x98\x80", Status::Valid, U'\U0001F600', 4},
      {"", Status::Incomplete, 0, 0},
      {"\xC3", Status::Incomplete, 0, 0},
      {"\xF0\x9F\x98", Status::Incomplete, 0, 0},
      {"\x80", Status::Invalid, 0, 1},
      {"\xFF", Status::Invalid, 0, 1},
      {"\xC3"
       "A",
       Status::Invalid, 0, 1}, // no continuation
      {"\xE2"
       "A",
       Status::Invalid, 0, 1},                     // broken before it is complete
      {"\xC0\x80", Status::Invalid, 0, 1},         // overlong NUL
      {"\xE0\x80\x80", Status::Invalid, 0, 1},     // overlong
      {"\xED\xA0\x80", Status::Invalid, 0, 1},     // a surrogate
      {"\xF4\x90\x80\x80", Status::Invalid, 0, 1}, // past U+10FFFF
  };
  for (const auto& c : cases) {
    const Utf8::Decoded d = Utf8::first(c.bytes);
    EXPECT_EQ(d.status, c.status) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(d.length, c.length) << testing::PrintToString(std::string(c.bytes));
    // The character is compared for valid input alone; the other rows hold 0 there as a filler.
    if (c.status == Status::Valid) {
      EXPECT_EQ(static_cast<std::uint32_t>(d.character), static_cast<std::uint32_t>(c.character));
    }
  }
}

TEST(Utf8, EncodesWhatItDecodesAtEveryLengthsEdges) {
  // These are the values on both sides of each change of length, such as 0x7FF in two bytes and
  // 0x800 in three.
  const struct {
    char32_t character;
    std::size_t length;
  } cases[] = {{0x7F, 1},   {0x80, 2},    {0x7FF, 2},   {0x800, 3},
               {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}};
  for (const auto& c : cases) {
    const std::string bytes = Utf8::encode(c.character);
    const auto code = static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(bytes.size(), c.length) << code;
    const Utf8::Decoded d = Utf8::first(bytes);
    EXPECT_EQ(d.status, Status::Valid) << code;
    EXPECT_EQ(static_cast<std::uint32_t>(d.character), code);
    EXPECT_EQ(d.length, c.length);
  }
}

TEST(Utf8, ATextDecodesWithoutItsBrokenBytes) {
  // The stray FF and 80 are dropped, C3 A9 gives one character, and the unfinished E2 98 at the
  // end adds nothing.
  EXPECT_EQ(Utf8::decode("a\xFF\xC3\xA9\x80"
                         "b\xE2\x98"),
            (std::vector<char32_t>{U'a', U'\u00E9', U'b'}));
}
} // namespace
