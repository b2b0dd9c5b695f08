/*
 * Runs tables of typed entries through the functions that turn them into text or 16-bit integers.
 * A text entry gives an optional item, where nothing means a refusal, while an integer entry gives
 * a status beside its value. Two further tests take the numeric steps alone: reading a number off
 * the front of a string, and rounding a double into the 16-bit range.
 */
#include "console/entry_items.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace rideo;

using EntryItems::NumberStatus;

namespace {
struct TextCase {
  std::string entry;
  std::optional<std::string> item; // nothing: "Redo from start"
};
TEST(TextItemTest, Splitting) {
  // Outside quotes a comma refuses the entry, and blanks around the text go, though a trailing tab
  // stays. An opening quote keeps commas and padding, may lack its partner, and allows spaces but
  // no other text after the closing one. A quote in mid-word is an ordinary character.
  const TextCase cases[] = {
      {"Smith, John", std::nullopt},
      {"\"Smith, John\"", "Smith, John"},
      {"  abc  ", "abc"},
      {"", ""},
      {"     ", ""},
      {"\t\n abc", "abc"},
      {"abc,", std::nullopt},
      {",", std::nullopt},
      {"\"abc\"   ", "abc"},
      {"\"abc\"x", std::nullopt},
      {"\"abc\" ,", std::nullopt},
      {"\"abc", "abc"},
      {"\"  padded  \"", "  padded  "},
      {"\"\"", ""},
      {"ab\"c", "ab\"c"},
      {"abc\t", "abc\t"},
      {"John Smith", "John Smith"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryItems::textItem(c.entry), c.item) << "entry [" << c.entry << "]";
  }
}

struct IntegerCase {
  std::string entry;
  NumberStatus status;
  std::int16_t value;
};
TEST(IntegerItemTest, Splitting) {
  // Rounding comes before the range check: 32767.5 becomes 32768 and overflows, while -32768.5
  // goes to the even -32768 and fits. Hexadecimal digits fill a 16-bit pattern, so &HFFFF is -1
  // and &H10000 overflows. Bad syntax outranks size: 40000x is Unacceptable, not Overflow.
  const IntegerCase cases[] = {
      {"abc", NumberStatus::Unacceptable, 0},
      {"40000", NumberStatus::Overflow, 0},
      {"", NumberStatus::Ok, 0},
      {"    ", NumberStatus::Ok, 0},
      {"12.7", NumberStatus::Ok, 13},
      {"-12.7", NumberStatus::Ok, -13},
      {"45", NumberStatus::Ok, 45},
      {"  45  ", NumberStatus::Ok, 45},
      {"+45", NumberStatus::Ok, 45},
      {"\t\n45", NumberStatus::Ok, 45},
      {"32767", NumberStatus::Ok, 32767},
      {"32768", NumberStatus::Overflow, 0},
      {"-32768", NumberStatus::Ok, -32768},
      {"-32769", NumberStatus::Overflow, 0},
      {"32767.4", NumberStatus::Ok, 32767},
      {"32767.5", NumberStatus::Overflow, 0},
      {"-32768.5", NumberStatus::Ok, -32768},
      {"0.5", NumberStatus::Ok, 0},
      {"1.5", NumberStatus::Ok, 2},
      {"2.5", NumberStatus::Ok, 2},
      {".5", NumberStatus::Ok, 0},
      {".6", NumberStatus::Ok, 1},
      {"7.", NumberStatus::Ok, 7},
      {"1E3", NumberStatus::Ok, 1000},
      {"1e3", NumberStatus::Ok, 1000},
      {"2.5D2", NumberStatus::Ok, 250},
      {"15E-1", NumberStatus::Ok, 2},
      {"1E+4", NumberStatus::Ok, 10000},
      {"1E5", NumberStatus::Overflow, 0},
      {"1E99999999999", NumberStatus::Overflow, 0},
      {"1E-99999999999", NumberStatus::Ok, 0},
      {"0000000000000000000012", NumberStatus::Ok, 12},
      {"12345678901234567890", NumberStatus::Overflow, 0},
      {"&H10", NumberStatus::Ok, 16},
      {"&hff", NumberStatus::Ok, 255},
      {"&H7FFF", NumberStatus::Ok, 32767},
      {"&HFFFF", NumberStatus::Ok, -1},
      {"&H8000", NumberStatus::Ok, -32768},
      {"&H10000", NumberStatus::Overflow, 0},
      {"-&H10", NumberStatus::Ok, -16},
      {"&O17", NumberStatus::Ok, 15},
      {"&o17", NumberStatus::Ok, 15},
      {"&17", NumberStatus::Ok, 15},
      {"&O8", NumberStatus::Unacceptable, 0},
      {"&H", NumberStatus::Unacceptable, 0},
      {"&HG", NumberStatus::Unacceptable, 0},
      {"&", NumberStatus::Unacceptable, 0},
      {"12abc", NumberStatus::Unacceptable, 0},
      {"12 3", NumberStatus::Unacceptable, 0},
      {"12,3", NumberStatus::Unacceptable, 0},
      {"12\t", NumberStatus::Unacceptable, 0},
      {"40000x", NumberStatus::Unacceptable, 0},
      {"-", NumberStatus::Unacceptable, 0},
      {".", NumberStatus::Unacceptable, 0},
      {"E5", NumberStatus::Unacceptable, 0},
  };
  for (const auto& c : cases) {
    EntryItems::IntegerItem item = EntryItems::integerItem(c.entry);
    EXPECT_EQ(item.status, c.status) << "entry [" << c.entry << "]";
    // The value is compared for refused entries too, which must leave it 0.
    EXPECT_EQ(item.value, c.value) << "entry [" << c.entry << "]";
  }
}

TEST(NumberPrefixTest, LeavesWhatFollowsTheNumber) {
  EntryItems::NumberPrefix number = EntryItems::readNumberPrefix("  -1.5E1xyz");
  EXPECT_TRUE(number.hasDigits);
  EXPECT_EQ(number.value, -15.0);
  // The length counts the skipped blanks: two spaces and the six characters of "-1.5E1" make 8,
  // leaving "xyz".
  EXPECT_EQ(number.length, 8u);
  EXPECT_FALSE(EntryItems::readNumberPrefix("xyz").hasDigits);
}

struct RoundCase {
  double value;
  std::optional<std::int16_t> rounded;
};
TEST(ToInteger16Test, RoundsHalvesToEvenWithinSixteenBits) {
  // Ties at the edges decide the range: -32768.5 goes to the even -32768, but -32768.51 is nearer
  // to -32769 and gives nothing.
  const RoundCase cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49, 0},
      {2.51, 3},
      {32767.49, 32767},
      {32767.5, std::nullopt},
      {-32768.5, -32768},
      {-32768.51, std::nullopt},
      {1e10, std::nullopt},
      {-1e10, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryItems::toInteger16(c.value), c.rounded) << c.value;
  }
}
} // namespace
