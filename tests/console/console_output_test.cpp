/*
 * Checks where printed text lands on an 80 by 25 text screen: line ends, wrapping, scrolling
 * inside the text viewport, clearing, colours and glyphs. Tests print through the console to a
 * headless run, then compare whole rows and the cursor, both counted from 1. A table of bad
 * arguments must each raise the same fatal error. Rows are read back as UTF-8, so a glyph can take
 * several bytes of the string.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
struct ConsoleOutput : ::testing::Test {
  HeadlessRun run;
  const Screen& screen() { return run.screen(); }
  std::string row(int r) { return run.row(r); }
  std::pair<int, int> cursor() { return {screen().cursorRow, screen().cursorColumn}; }
};

// Fills a row to 80 bytes. The text must be no longer than that, as the unsigned subtraction would
// wrap, and must hold single-byte characters for bytes to equal columns.
std::string padded(std::string text) {
  return text + std::string(80 - text.size(), ' ');
}

TEST_F(ConsoleOutput, NumberIsFollowedByOneSpaceAndALineEnd) {
  Console::print("CURRENT AGE: ");
  Console::printNumberLine(std::int16_t{45});
  // The number brings a space in the place of its sign and one after it, hence two spaces before
  // 45 and one behind.
  EXPECT_EQ(row(1), padded("CURRENT AGE:  45 "));
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

TEST_F(ConsoleOutput, FullRowThenLineEndAdvancesOneRow) {
  Console::printLine(std::string(80, 'x'));
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  Console::print(std::string(80, 'y'));
  // Column 81 means the row is full but the move to the next is still pending. A line end then
  // advances one row, not two, and a further character starts row 3.
  EXPECT_EQ(cursor(), std::make_pair(2, 81));
  Console::print("z");
  EXPECT_EQ(row(3), padded("z"));
}

TEST_F(ConsoleOutput, ItemThatDoesNotFitStartsOnTheNextRow) {
  Console::locate(1, 70);
  // Twenty characters from column 70 would reach column 89, so the whole item moves down instead
  // of being split.
  Console::print(std::string(20, 'a'));
  EXPECT_EQ(row(1), padded(""));
  EXPECT_EQ(row(2), padded(std::string(20, 'a')));
  Console::locate(3, 70);
  Console::print(std::string(11, 'b')); // fits exactly: columns 70 to 80
  EXPECT_EQ(row(3).substr(69), std::string(11, 'b'));
}

TEST_F(ConsoleOutput, PromptLikeWritesOfCode13EndTheLine) {
  Console::print("ab\rcd");
  EXPECT_EQ(row(1), padded("ab"));
  EXPECT_EQ(row(2), padded("cd"));
}

TEST_F(ConsoleOutput, ControlCodesShowAsGlyphs) {
  // The length is given because the text contains a zero byte, which would otherwise end it.
  Console::print(std::string("\x01\x00\x7f", 3));
  // Seven bytes cover three cells: each glyph takes three bytes in UTF-8 and the zero code shows
  // as a space.
  EXPECT_EQ(row(1).substr(0, 7), "\u263A \u2302");
}

TEST_F(ConsoleOutput, StartUpViewportScrollsRows1To24AndKeepsRow25) {
  Console::locate(25);
  Console::print("bottom");
  Console::locate(1);
  Console::printLine("first");
  Console::locate(24);
  Console::printLine("last");
  EXPECT_EQ(row(23), padded("last"));
  EXPECT_EQ(row(24), padded(""));
  EXPECT_EQ(row(25), padded("bottom"));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleOutput, LineEndOnRow25OutsideTheViewportScrollsTheViewport) {
  Console::locate(1);
  Console::print("top");
  Console::locate(25, 1);
  // Row 25 lies below the start-up viewport, so its own text stays. Rows 1 to 24 scroll, which
  // loses "top", and the cursor goes to the viewport's last row.
  Console::printLine("row25");
  EXPECT_EQ(row(1), padded(""));
  EXPECT_EQ(row(25), padded("row25"));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleOutput, ViewportOf10To25ScrollsOnlyItsRows) {
  Console::locate(9);
  Console::print("above");
  Console::setTextViewport(10, 25);
  Console::locate(10);
  Console::print("gone");
  Console::locate(25, 1);
  // Row 25 is now the viewport's bottom, so "end" itself moves up to row 24.
  Console::printLine("end");
  EXPECT_EQ(row(9), padded("above"));
  EXPECT_EQ(row(10), padded(""));
  EXPECT_EQ(row(24), padded("end"));
}

TEST_F(ConsoleOutput, ClearedCellsTakeTheCurrentColours) {
  Console::setColors(14, 12); // background 12 shows as 4 in the text mode
  Console::clear(ClearScope::Whole);
  EXPECT_EQ(screen().cell(25, 80).bg, 4);
  EXPECT_EQ(screen().cell(1, 1).fg, 14);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

// In text mode the graphics scope changes nothing, the text scope empties the viewport's rows, and
// the whole scope also reaches row 25. The cursor ends at the viewport's top row, 10, not at row
// 1.
TEST_F(ConsoleOutput, ClearScopesInTheTextMode) {
  Console::locate(25);
  Console::print("keep?");
  Console::setTextViewport(10, 20);
  Console::locate(12);
  Console::print("text");
  Console::clear(ClearScope::Graphics);
  EXPECT_EQ(row(12), padded("text"));
  Console::clear(ClearScope::Text);
  EXPECT_EQ(row(12), padded(""));
  EXPECT_EQ(row(25), padded("keep?"));
  Console::clear(ClearScope::Whole);
  EXPECT_EQ(row(25), padded(""));
  EXPECT_EQ(cursor(), std::make_pair(10, 1));
}

TEST_F(ConsoleOutput, SpacesCountModulo80AndNoneWhenNegative) {
  // 83 modulo 80 leaves 3 spaces, which puts the cursor in column 4.
  Console::spaces(83);
  EXPECT_EQ(cursor(), std::make_pair(1, 4));
  Console::spaces(-5);
  EXPECT_EQ(cursor(), std::make_pair(1, 4));
}

TEST_F(ConsoleOutput, PrintGlyphsShowsCode13AsAGlyph) {
  Console::printGlyphs("a\rb");
  // The escape takes exactly four hex digits, so the b is a letter of its own: 1 + 3 + 1 bytes.
  EXPECT_EQ(row(1).substr(0, 5), "a\u266Ab");
  EXPECT_EQ(cursor(), std::make_pair(1, 4));
}

struct IllegalCall {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*call)();
};

class ConsoleArguments : public ::testing::TestWithParam<IllegalCall> {};

TEST_P(ConsoleArguments, AreIllegalFunctionCalls) {
  HeadlessRun run;
  // The viewport starts at row 10 so that row 9, an ordinary row on the start-up screen, becomes
  // illegal.
  Console::setTextViewport(10, 25);
  try {
    GetParam().call();
    FAIL() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, "Illegal function call");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleArguments,
    ::testing::Values(IllegalCall{"row0", [] { Console::locate(0); }},
                      IllegalCall{"aboveViewport", [] { Console::locate(9); }},
                      IllegalCall{"column0", [] { Console::locate(std::nullopt, 0); }},
                      IllegalCall{"column81", [] { Console::locate(std::nullopt, 81); }},
                      IllegalCall{"row26", [] { Console::locate(26); }},
                      IllegalCall{"noColours",
                                  [] { Console::setColors(std::nullopt, std::nullopt); }},
                      IllegalCall{"foreground32", [] { Console::setColors(32); }},
                      IllegalCall{"background16", [] { Console::setColors(std::nullopt, 16); }},
                      IllegalCall{"graphicsForeground16",
                                  [] {
                                    // Foreground 16 is refused once graphics mode is on, whereas
                                    // the text mode's own case in this table is 32.
                                    GraphicsScreen::enter();
                                    Console::setColors(16);
                                  }},
                      IllegalCall{"viewportReversed", [] { Console::setTextViewport(12, 11); }},
                      IllegalCall{"viewport26", [] { Console::setTextViewport(1, 26); }},
                      IllegalCall{"badScope", [] { Console::clear(static_cast<ClearScope>(7)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleLocate, Row25IsAllowedOutsideTheViewportAndOmittedCoordinatesStay) {
  HeadlessRun run;
  Console::locate(5, 7);
  // Leaving out the column keeps 7 from the call before; leaving out the row below keeps 25.
  Console::locate(25);
  EXPECT_EQ(run.screen().cursorColumn, 7);
  Console::locate(std::nullopt, 3);
  EXPECT_EQ(run.screen().cursorRow, 25);
}
} // namespace
