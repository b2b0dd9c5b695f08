#include "console/backends/common/palette.h"
#include "console/backends/terminal/terminal_output.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace rideo;

namespace {
// Rows and columns count from 1, as in the terminal's cursor sequence: at(3, 5) gives ESC[3;5H.
std::string at(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// A screen and a view that already shows it, so that a frame holds only the changes.
struct Shown {
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  TerminalView view;
  // The first frame is made only for its effect on the view; its text is dropped.
  Shown() { TerminalOutput::frame(view, *screen); }
  std::string next() { return TerminalOutput::frame(view, *screen); }
};

// Output with our escape sequences taken out: what is left is shown as text.
std::string textOf(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      // Digits, ';' and '?' lie below 0x40, so the scan stops at the sequence's final byte, which
      // the loop's own ++i then skips. Only ESC [ is recognised: any other escape stays in the
      // text, where hasControlByte finds it.
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E))
        ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

bool hasControlByte(const std::string& text) {
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control bytes
    // below 0x20.
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F)
      return true;
  }
  return false;
}

TEST(TerminalOutput, FirstFrameClearsAndDrawsEveryCell) {
  auto screen = std::make_unique<Screen>();
  TerminalView view;
  std::string expected = "\x1b[?25l\x1b[0m\x1b[2J";
  for (int row = 1; row <= 25; ++row) {
    expected += at(row, 1);
    // The colours are expected once: all cells share them, and moving the cursor leaves them in
    // force.
    if (row == 1)
      expected += "\x1b[0;37;40m";
    expected += std::string(80, ' ');
  }
  EXPECT_EQ(TerminalOutput::frame(view, *screen), expected);
  EXPECT_TRUE(view.known);
}

TEST(TerminalOutput, UnchangedScreenSendsNothing) {
  Shown s;
  EXPECT_EQ(s.next(), "");
}

TEST(TerminalOutput, OnlyChangedCellsAreSent) {
  Shown s;
  s.screen->cell(3, 5) = {'A', 14, 1, false};
  s.screen->cell(3, 6) = {'B', 14, 1, false};
  s.screen->cell(3, 8) = {'C', 4, 0, false};
  s.screen->cell(4, 1) = {'D', 4, 0, false};
  // Column 7 has not changed, so C needs a move of its own. D has the colours of C and gets a move
  // but no colour sequence.
  EXPECT_EQ(s.next(), at(3, 5) + "\x1b[0;93;44mAB" + at(3, 8) + "\x1b[0;31;40mC" + at(4, 1) + "D");
  EXPECT_EQ(s.next(), "");
}

TEST(TerminalOutput, LastColumnIsNeverLeftToTheTerminalsWrap) {
  Shown s;
  s.screen->cell(1, 79).ch = 'X';
  s.screen->cell(1, 80).ch = 'Y';
  s.screen->cell(2, 1).ch = 'Z';
  // Z follows Y in reading order, yet row 2 gets its own move. The default colours are sent
  // although the first frame used them too: a frame does not build on the colours of the one
  // before.
  EXPECT_EQ(s.next(), at(1, 79) + "\x1b[0;37;40mXY" + at(2, 1) + "Z");
}

TEST(TerminalOutput, PcColoursBecomeAnsiColours) {
  // PC colours have blue in bit 0 and red in bit 2, ANSI colours the other way round, so PC 1 is
  // 34 and PC 4 is 31. Foregrounds 8 to 15 are the bright 90s.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int fg = 0; fg < 32; ++fg)
    for (int bg = 0; bg < 16; ++bg) {
      Shown s;
      s.screen->cell(1, 1) = {'x', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
      // Foreground 16 and up means blinking, and a background counts modulo 8. For fg 17 on bg 9
      // this gives ESC[0;34;44;5m; the leading 0 ends an earlier blink.
      std::string sgr = "\x1b[0;" + std::to_string(foreground[fg % 16]) + ";" +
                        std::to_string(background[bg % 8]) + (fg >= 16 ? ";5" : "") + "m";
      EXPECT_EQ(s.next(), at(1, 1) + sgr + "x") << fg << " on " << bg;
    }
}

TEST(TerminalOutput, EveryCodeIsShownAsItsGlyph) {
  struct Glyph {
    std::uint8_t code;
    std::string utf8;
  };
  // Sent raw, codes 7, 8, 10, 13 and 27 would ring, move the cursor or start a sequence.
  const Glyph glyphs[] = {{0, " "},        {1, "\u263A"},   {7, "\u2022"},   {8, "\u25D8"},
                          {10, "\u25D9"},  {13, "\u266A"},  {27, "\u2190"},  {31, "\u25BC"},
                          {127, "\u2302"}, {176, "\u2591"}, {219, "\u2588"}, {255, "\u00A0"}};
  for (const Glyph& g : glyphs) {
    Shown s;
    s.screen->cell(2, 2) = {g.code, 7, 1, false};
    EXPECT_EQ(s.next(), at(2, 2) + "\x1b[0;37;44m" + g.utf8) << int(g.code);
  }
}

TEST(TerminalOutput, NoByteOfCellContentReachesTheTerminalAsAControl) {
  for (DisplayMode mode : {DisplayMode::Text, DisplayMode::Graphics}) {
    auto screen = std::make_unique<Screen>();
    screen->mode = mode;
    // There are more than 256 cells, so each code occurs, control codes included. With graphic
    // false the cells are text in both modes.
    for (int i = 0; i < Screen::Rows * Screen::Columns; ++i)
      screen->cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 16),
                          static_cast<std::uint8_t>(i % 8), false};
    TerminalView view;
    std::string out = TerminalOutput::frame(view, *screen);
    EXPECT_FALSE(hasControlByte(textOf(out)));
  }
}

TEST(TerminalOutput, CursorStandsAtTheConsolesCursor) {
  Shown s;
  s.screen->cursorVisible = true;
  s.screen->cursorRow = 10;
  s.screen->cursorColumn = 81; // wrap pending: shown on the last column
  EXPECT_EQ(s.next(), at(10, 80) + "\x1b[?25h");
  EXPECT_EQ(s.next(), "");

  s.screen->cursorColumn = 5;
  EXPECT_EQ(s.next(), at(10, 5));

  // Drawing hides it so that it does not flicker across the screen.
  s.screen->cell(1, 1).ch = 'Q';
  EXPECT_EQ(s.next(), "\x1b[?25l" + at(1, 1) + "\x1b[0;37;40mQ" + at(10, 5) + "\x1b[?25h");

  s.screen->cursorVisible = false;
  EXPECT_EQ(s.next(), "\x1b[?25l");
  s.screen->cell(1, 1).ch = 'R';
  // The cursor is already hidden, so neither a hide nor a move back is sent.
  EXPECT_EQ(s.next(), at(1, 1) + "\x1b[0;37;40mR");
}

TEST(TerminalOutput, TooSmallTerminalGetsAMessageAndLaterAWholeFrame) {
  Shown s;
  // Lines break between words: up to "characters;" there are 59 characters, and "this" would no
  // longer fit into 60.
  EXPECT_EQ(TerminalOutput::tooSmall(s.view, 60, 20),
            "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1HRIDEOMETRICS needs a terminal of at least 80x25 "
            "characters;\x1b[2;1Hthis one is 60x20.");
  EXPECT_EQ(TerminalOutput::tooSmall(s.view, 30, 10),
            "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1HRIDEOMETRICS needs a terminal\x1b[2;1Hof at "
            "least 80x25 characters;\x1b[3;1Hthis one is 30x10.");
  // A word longer than the width is cut.
  EXPECT_EQ(TerminalOutput::tooSmall(s.view, 10, 3).substr(20, 26),
            "RIDEOMETRI\x1b[2;1HCS needs a");
  // The message has overwritten the page, so the view must not be compared with it any longer: the
  // next frame clears and sends all 2000 cells although the screen is unchanged.
  std::string whole = s.next();
  EXPECT_EQ(whole.substr(0, 14), "\x1b[?25l\x1b[0m\x1b[2J");
  EXPECT_EQ(textOf(whole), std::string(2000, ' '));
}

TEST(TerminalOutput, RestoreShowsTheCursorResetsColoursAndLeavesTheAlternateScreen) {
  EXPECT_EQ(TerminalOutput::enterSequence(), "\x1b[?1049h");
  EXPECT_EQ(TerminalOutput::restoreSequence(), "\x1b[0m\x1b[?25h\x1b[?1049l");
}

TEST(TerminalOutput, GraphicsTextShowsOnTheBackgroundColour) {
  Shown s;
  s.screen->mode = DisplayMode::Graphics;
  s.screen->background = 2;
  for (Cell& c : s.screen->cells)
    c = {' ', 15, 0, false};
  // Takes up the change of mode and background, so that the next frame holds only A and B.
  s.next();
  s.screen->cell(12, 1) = {'A', 15, 0, false};
  s.screen->cell(12, 2) = {'B', 0, 7, false}; // pixel value 0 is the background colour
  // The cell's own background is ignored: B has 7 but stands on 42 like A.
  EXPECT_EQ(s.next(), at(12, 1) + "\x1b[0;97;42mA\x1b[0;32;42mB");

  // A new background recolours every text cell at once.
  s.screen->background = 5;
  std::string out = s.next();
  EXPECT_NE(out.find(at(1, 1) + "\x1b[0;97;45m "), std::string::npos);
  // The 78 blanks after B have foreground 15, not 5, but no colour sequence comes before them: a
  // blank shows only its background.
  EXPECT_NE(out.find(at(12, 1) + "A\x1b[0;35;45mB" + std::string(78, ' ') + at(13, 1)),
            std::string::npos);
  EXPECT_EQ(textOf(out), std::string(11 * 80, ' ') + "AB" + std::string(14 * 80 - 2, ' '));
}

TEST(TerminalOutput, GraphicsCellsAreBestFitSymbols) {
  Shown s;
  Screen& screen = *s.screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 1;
  s.next();
  // Row 3: a one-pixel yellow tick in column 2, a green post two cells wide, a cell that
  // was drawn over but holds nothing, and a red blob in the lower right of column 7.
  for (int y = 16; y < 24; ++y)
    screen.pixel(8 + 2, y) = 14;
  // Pixels count from 0 and cells from 1: x 24 to 39 is columns 4 and 5, y 16 to 23 is row 3.
  for (int y = 16; y < 24; ++y)
    for (int x = 24; x < 40; ++x)
      screen.pixel(x, y) = 2;
  for (int y = 20; y < 24; ++y)
    for (int x = 52; x < 56; ++x)
      screen.pixel(x, y) = 4;
  for (int column : {2, 4, 5, 6, 7})
    screen.cell(3, column).graphic = true;
  const std::string out = s.next();
  // The tick's cell: some left-hand block in yellow on the blue; which one is the library's.
  const std::string start = at(3, 2) + "\x1b[0;93;44m";
  ASSERT_EQ(out.substr(0, start.size()), start);
  // Each of these block characters takes three bytes in UTF-8.
  const std::string tick = out.substr(start.size(), 3);
  EXPECT_TRUE(tick == "\u258D" || tick == "\u258C" || tick == "\u2596" || tick == "\u2598") << tick;
  // The post fills its cells and comes as blanks on green. Column 6 looks as before and is left
  // out, hence the move to column 7.
  EXPECT_EQ(out.substr(start.size() + 3),
            at(3, 4) + "\x1b[0;32;42m  " + at(3, 7) + "\x1b[0;31;44m\u2597");
}

TEST(TerminalOutput, TheLinuxConsoleGetsHalfBlocksOnly) {
  Shown s;
  // Set after the first frame, which held no graphic cells; the frame below still takes up the new
  // mode.
  s.view.graphics = {GraphicsMode::Blocks, 0, 0};
  Screen& screen = *s.screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 1;
  s.next();
  for (int y = 16; y < 24; ++y)
    screen.pixel(8 + 2, y) = 14;
  for (int y = 20; y < 24; ++y)
    for (int x = 48; x < 56; ++x)
      screen.pixel(x, y) = 4;
  screen.cell(3, 2).graphic = true;
  screen.cell(3, 7).graphic = true;
  // The tick at x 10 lies in the left half of column 2. The box covers the lower half of column 7
  // exactly.
  EXPECT_EQ(s.next(), at(3, 2) + "\x1b[0;93;44m\u258C" + at(3, 7) + "\x1b[0;31;44m\u2584");
}

} // namespace

namespace {
TEST(TerminalOutput, ALargerTerminalHasThePageInItsMiddleAndABlackMargin) {
  auto screen = std::make_unique<Screen>();
  screen->cell(1, 1) = {'A', 7, 1, false};
  screen->cursorVisible = true;
  screen->cursorRow = 2;
  screen->cursorColumn = 3;
  TerminalView view;
  TerminalOutput::placePage(view, 83, 27); // one row above, one column to the left
  const std::string out = TerminalOutput::frame(view, *screen);
  // Of the 3 spare columns one goes to the left and two to the right, where the margin starts at
  // column 82, after the page's columns 2 to 81.
  std::string margin = "\x1b[0;30;40m" + at(1, 1) + std::string(83, ' ');
  for (int row = 2; row <= 26; ++row)
    margin += at(row, 1) + " " + at(row, 82) + "  ";
  margin += at(27, 1) + std::string(83, ' ');
  EXPECT_EQ(out.substr(0, 14 + margin.size()), "\x1b[?25l\x1b[0m\x1b[2J" + margin);
  EXPECT_NE(out.find(at(2, 2) + "\x1b[0;37;44mA"), std::string::npos);
  // The cursor moves with the page: row 2, column 3 becomes 3, 4. The two sequences have 6 bytes
  // each.
  EXPECT_EQ(out.substr(out.size() - 12), at(3, 4) + "\x1b[?25h");

  // The same place draws only what changed; a new one draws all.
  TerminalOutput::placePage(view, 83, 27);
  EXPECT_EQ(TerminalOutput::frame(view, *screen), "");
  TerminalOutput::placePage(view, 80, 25);
  // At 80x25 nothing is spare: the move to 1, 1 follows the clear directly, without the margin's
  // colour before it.
  EXPECT_EQ(TerminalOutput::frame(view, *screen).substr(0, 20),
            "\x1b[?25l\x1b[0m\x1b[2J" + at(1, 1));
}
} // namespace

namespace {
std::string rgbSgr(GraphicsMode mode, int fg, int bg) {
  auto part = [mode](int selector, int colour) {
    const Rgb c = CellColourChoice::imageColour(mode, colour);
    return std::to_string(selector) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) +
           ";" + std::to_string(c.b);
  };
  return "\x1b[0;" + part(38, fg) + ";" + part(48, bg) + "m";
}

TEST(TerminalOutput, In24BitsEveryColourIsSentAsTheImagesShowIt) {
  for (GraphicsMode image : {GraphicsMode::Sixel, GraphicsMode::Kitty})
    for (DisplayMode mode : {DisplayMode::Text, DisplayMode::Graphics})
      for (int fg = 0; fg < 16; ++fg) {
        Shown s;
        s.view.graphics = {image, 10, 20};
        s.view.colours = CellColours::Rgb;
        s.screen->mode = mode;
        s.screen->background = 1;
        s.next();
        s.screen->cell(1, 1) = {'x', static_cast<std::uint8_t>(fg), 6, false};
        // Text mode has the cell's own background; graphics mode the page's, and pixel 0 of
        // the text is the background too.
        const int bg = mode == DisplayMode::Text ? 6 : 1;
        const int shownFg = mode == DisplayMode::Graphics && fg == 0 ? 1 : fg;
        EXPECT_EQ(s.next(), at(1, 1) + rgbSgr(image, shownFg, bg) + "x") << fg;
      }
  Shown s;
  s.view.graphics = {GraphicsMode::Sixel, 10, 20};
  s.view.colours = CellColours::Rgb;
  s.screen->cell(1, 1) = {'x', 9, 1, false};
  EXPECT_EQ(s.next(), at(1, 1) + "\x1b[0;38;2;84;84;255;48;2;0;0;171mx");
  // The margin of a larger terminal is black in 24 bits too.
  auto screen = std::make_unique<Screen>();
  TerminalView view;
  view.colours = CellColours::Rgb;
  TerminalOutput::placePage(view, 82, 25);
  EXPECT_NE(TerminalOutput::frame(view, *screen).find("\x1b[0;38;2;0;0;0;48;2;0;0;0m"),
            std::string::npos);
}

// Where the text cells cannot get the images' colours, the graphics page is one image:
// its text too, and nothing of it goes as characters.
TEST(TerminalOutput, PicturedColoursMakeTheWholeGraphicsPageAnImage) {
  auto screen = std::make_unique<Screen>();
  screen->mode = DisplayMode::Graphics;
  screen->background = 1;
  for (Cell& c : screen->cells)
    c = {' ', 15, 0, false};
  screen->cell(12, 1) = {'A', 15, 0, false};
  for (int x = 0; x < 8; ++x)
    screen->pixel(x, 88) = 15;
  TerminalView view;
  view.graphics = {GraphicsMode::Sixel, 10, 20};
  view.colours = CellColours::Pictured;
  const std::string out = TerminalOutput::frame(view, *screen);
  EXPECT_EQ(textOf(out).find('A'), std::string::npos);
  EXPECT_NE(out.find(at(1, 1) + "\x1bP0;1;0q\"1;1;800;500"), std::string::npos);
  // A text screen keeps its characters.
  screen->mode = DisplayMode::Text;
  ++screen->version;
  EXPECT_NE(textOf(TerminalOutput::frame(view, *screen)).find('A'), std::string::npos);
}

TEST(TerminalOutput, RowsBelowThePagesRowsAreLeftAsTheyAre) {
  for (GraphicsChoice graphics : {GraphicsChoice{}, GraphicsChoice{GraphicsMode::Sixel, 10, 20}}) {
    auto screen = std::make_unique<Screen>();
    screen->mode = DisplayMode::Graphics;
    screen->background = 1;
    for (int column = 1; column <= 80; ++column) {
      screen->cell(24, column).graphic = true;
      screen->cell(25, column).graphic = true;
    }
    screen->cell(25, 1).ch = 'Z';
    TerminalView view;
    view.graphics = graphics;
    view.pageRows = 24;
    const std::string out = TerminalOutput::frame(view, *screen);
    EXPECT_NE(out.find(at(24, 1)), std::string::npos) << GraphicsModes::name(graphics.mode);
    EXPECT_EQ(out.find(at(25, 1)), std::string::npos) << GraphicsModes::name(graphics.mode);
    EXPECT_EQ(textOf(out).find('Z'), std::string::npos);
  }
}
} // namespace
