/*
 * Pins three text conversions by tables of input and exact output: JSON string literals, CSV
 * cells, and stored bytes turned into UTF-8 for display with a flag for control bytes.
 */
#include "users/text_forms.h"
#include <gtest/gtest.h>

namespace {
TEST(TextForms, JsonStringsAreAsciiWithEverythingElseEscaped) {
  const struct {
    // A character past U+FFFF takes a surrogate pair: U+1F6B2 less 0x10000 is 0xF6B2, whose upper
    // ten bits make D83D and lower ten DEB2.
    std::string_view text, json;
  } cases[] = {{"plain", "\"plain\""},
               {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
               {"tab\there\x7f", "\"tab\\u0009here\\u007F\""},
               {"caf\xc3\xa9", "\"caf\\u00E9\""},
               {"\xf0\x9f\x9a\xb2", "\"\\uD83D\\uDEB2\""}};
  for (const auto& c : cases)
    EXPECT_EQ(TextForms::jsonString(c.text), c.json) << c.text;
}

TEST(TextForms, CsvCellsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    std::string_view text, cell;
  } cases[] = {
      {"plain text", "plain text"},     {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TextForms::csvCell(c.text), c.cell) << c.text;
}

TEST(TextForms, StoredTextsAreShownSafeInUnicode) {
  const struct {
    // Cases holding zero bytes pass their length, since a view of a bare literal would end at the
    // first zero.
    std::string_view stored, shown;
    // Zero bytes leave this false; 0x07, 0x1B and 0x7F raise it.
    bool controlBytes;
  } cases[] = {{std::string_view("ANNA      \0\0", 12), "ANNA", false},
               {std::string_view("AN\0NA", 5), "AN NA", false},
               {"BEL\x07\x1b[2J\x7f", "BEL??[2J?", true},
               {"Jos\x82 \x9b\xe1", "Jos\xc3\xa9 \xc2\xa2\xc3\x9f", false},
               {"", "", false}};
  for (const auto& c : cases) {
    const TextForms::Shown shown = TextForms::storedText(c.stored);
    EXPECT_EQ(shown.text, c.shown) << c.shown;
    EXPECT_EQ(shown.controlBytes, c.controlBytes) << c.shown;
  }
}
} // namespace
