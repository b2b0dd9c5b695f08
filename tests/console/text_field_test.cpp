/*
 * Checks how text and 16-bit numbers are laid out in fixed-size byte fields. Text is padded with
 * spaces or cut to the field's length, and reading returns the full length, padding and zero bytes
 * included.
 */
#include "console/text_field.h"
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

namespace {
TEST(TextFieldTest, ShortTextIsPaddedWithSpacesAndReadBackWhole) {
  std::array<std::uint8_t, 20> field{};
  TextField::store(field, "ABC");
  EXPECT_EQ(TextField::read(field), "ABC" + std::string(17, ' '));
}

TEST(TextFieldTest, LongTextIsCut) {
  std::array<std::uint8_t, 10> field{};
  TextField::store(field, "01-02-1990 and more");
  EXPECT_EQ(TextField::read(field), "01-02-1990");
}

TEST(TextFieldTest, StoreTouchesOnlyTheField) {
  std::array<std::uint8_t, 6> record{9, 9, 9, 9, 9, 9};
  // The span covers bytes 1 to 4 of the record, so the 9s at both ends show any write outside it.
  TextField::store(std::span(record).subspan(1, 4), "");
  EXPECT_EQ(record, (std::array<std::uint8_t, 6>{9, ' ', ' ', ' ', ' ', 9}));
}

TEST(TextFieldTest, ZeroBytesAreKept) {
  std::array<std::uint8_t, 20> field{};
  EXPECT_EQ(TextField::read(field), std::string(20, '\0'));
  std::array<std::uint8_t, 4> mixed{'A', 0, 0xE9, ' '};
  // The length is given because a plain literal would end at its zero byte.
  EXPECT_EQ(TextField::read(mixed), std::string("A\0\xE9 ", 4));
}

struct WordCase {
  std::int16_t value;
  std::array<std::uint8_t, 2> bytes;
};
TEST(Word16Test, LowByteFirstAndSigned) {
  // For example, -2 is 0xFFFE, stored as 0xFE then 0xFF.
  const WordCase cases[] = {{0, {0, 0}},        {12, {12, 0}},      {256, {0, 1}},
                            {-1, {0xFF, 0xFF}}, {-2, {0xFE, 0xFF}}, {32767, {0xFF, 0x7F}},
                            {-32768, {0, 0x80}}};
  for (const auto& c : cases) {
    std::array<std::uint8_t, 2> bytes{};
    Word16::store(bytes, c.value);
    EXPECT_EQ(bytes, c.bytes) << c.value;
    EXPECT_EQ(Word16::read(c.bytes), c.value);
  }
}
} // namespace
