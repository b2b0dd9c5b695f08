/*
 * Checks how TextForms turns texts into JSON strings, CSV cells, readable Unicode and ISO dates.
 * The tests are independent tables of input and expected output. Awkward input is escaped,
 * replaced or passed on unchanged, and none of the cases expects an error.
 */
#include "rules/text_forms.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(TextForms, JsonStringsAreAsciiWithEverythingElseEscaped) {
  // Escapes are UTF-16 units, so the two UTF-8 bytes of é become one escape. U+1F6B2 does not fit
  // 16 bits and becomes the surrogate pair D83D, DEB2. DEL is escaped as well, although it is
  // ASCII.
  const struct {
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
  // A comma, quote, line feed or carriage return forces quotes, and inner quotes are doubled. An
  // empty cell stays bare.
  const struct {
    std::string_view text, cell;
  } cases[] = {
      {"plain text", "plain text"},     {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TextForms::csvCell(c.text), c.cell) << c.text;
}

TEST(TextForms, StoredTextsAreShownSafeInUnicode) {
  // Stored bytes are read as code page 437, where 0x82 is é. Trailing blanks and NULs are dropped
  // and an inner NUL shows as a blank, neither raising controlBytes. Other control bytes show as ?
  // and raise it. The explicit lengths keep the NULs in the views.
  const struct {
    std::string_view stored, shown;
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

TEST(TextForms, StoredDatesAreIsoWhereTheyAreCalendarDates) {
  using Kind = TextForms::Field::Kind;
  // Only an exact ten-character calendar date is reordered. One trailing blank is enough to leave
  // the text as stored, and an empty text becomes Null rather than empty Text.
  const struct {
    const char* stored;
    Kind kind;
    const char* value;
  } cases[] = {
      {"12-24-2026", Kind::Text, "2026-12-24"},
      {"02-29-2028", Kind::Text, "2028-02-29"},
      {"02-29-2000", Kind::Text, "2000-02-29"},
      {"", Kind::Null, ""},
      // As stored where it is no calendar date of the program's form.
      {"02-29-2027", Kind::Text, "02-29-2027"},
      {"02-29-2100", Kind::Text, "02-29-2100"},
      {"13-01-2026", Kind::Text, "13-01-2026"},
      {"8-10-90", Kind::Text, "8-10-90"},
      {"12/24/2026", Kind::Text, "12/24/2026"},
      {"12-24-2026 ", Kind::Text, "12-24-2026 "},
  };
  for (const auto& c : cases) {
    const TextForms::Field field = TextForms::date("d", c.stored);
    EXPECT_EQ(field.kind, c.kind) << c.stored;
    EXPECT_EQ(field.value, c.value) << c.stored;
  }
}
