/*
 * Tests how a graphics mode and a cell size are chosen from a terminal's replies and its
 * environment. Each row of the table holds both inputs, the expected choice and whether the
 * terminal has to be asked, and one parameterised test runs them all. Taken together the rows set
 * an order: a recognised override goes first, then the Linux console, then the replies, and the
 * terminal database only where the replies leave room for it. An image mode without a cell size
 * falls back to symbols, even when it was forced.
 */
#include "console/backends/terminal/graphics_mode.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace rideo;

namespace {
// asks comes last with a default, so only the rows settled without the terminal spell out false:
// the Linux console with its own choice, and forced symbols or blocks. Forced image modes still
// ask.
struct Case {
  std::string name;
  // Two cell sizes can arrive. The reported one goes before the window's, and the two are never
  // mixed: 10x0 reported with 0x18 from the window is no size, not 10x18.
  TerminalReplies replies;
  // In a multiplexer neither a kitty reply nor the database counts, but a sixel attribute does,
  // and so does an override.
  GraphicsEnvironment environment;
  // Symbols and Blocks are expected with a cell of 0x0 even when the replies carry a size.
  GraphicsChoice expected;
  bool asks = true; // whether the terminal is queried at all
};

// Replies: answered attributes, sixel among them, kitty OK, CSI 16 t cell, ioctl cell.
TerminalReplies reply(bool answered, bool sixel, bool kitty, int reportedW = 0, int reportedH = 0,
                      int windowW = 0, int windowH = 0) {
  // Filled by position, so the order must stay that of the fields of TerminalReplies; two swapped
  // flags or sizes would still compile.
  return {answered, sixel, kitty, reportedW, reportedH, windowW, windowH};
}

// The defaults stand for a plain terminal: nothing requested, no multiplexer, not the Linux
// console and nothing known of its images.
GraphicsEnvironment env(std::string requested = "", bool multiplexer = false,
                        bool linuxConsole = false, KnownImages known = KnownImages::None) {
  return {std::move(requested), multiplexer, linuxConsole, known};
}

constexpr GraphicsMode Sixel = GraphicsMode::Sixel, Kitty = GraphicsMode::Kitty,
                       Iterm = GraphicsMode::Iterm, Symbols = GraphicsMode::Symbols,
                       Blocks = GraphicsMode::Blocks;

// Silence and a plain answer are different cases. With sixel in the database, no answer at all
// gives Sixel at 8x16, but attributes that lack sixel give Symbols, because the terminal has
// spoken for itself. The same holds for kitty. iTerm2 has no query that could deny it, so its
// database entry stands after plain attributes and yields only to a sixel reply. A word that is
// not a known mode acts like auto. When a rule changes, look for the pair of rows that differ in
// that one input.
const std::vector<Case> Cases = {
    // Replies alone.
    {"a terminal that answers nothing", reply(false, false, false), env(), {Symbols, 0, 0}},
    {"plain VT100 attributes", reply(true, false, false, 10, 20), env(), {Symbols, 0, 0}},
    {"sixel attribute with the cell reported",
     reply(true, true, false, 10, 20),
     env(),
     {Sixel, 10, 20}},
    {"sixel attribute with the window's cell",
     reply(true, true, false, 0, 0, 9, 18),
     env(),
     {Sixel, 9, 18}},
    {"the reported cell wins over the window's",
     reply(true, true, false, 10, 20, 9, 18),
     env(),
     {Sixel, 10, 20}},
    {"sixel without any cell size", reply(true, true, false), env(), {Symbols, 0, 0}},
    {"kitty answers its query", reply(true, false, true, 0, 0, 8, 16), env(), {Kitty, 8, 16}},
    {"sixel and kitty both: sixel", reply(true, true, true, 8, 16), env(), {Sixel, 8, 16}},
    {"kitty without any cell size", reply(true, false, true), env(), {Symbols, 0, 0}},
    {"half a cell size is none", reply(true, true, false, 10, 0, 0, 18), env(), {Symbols, 0, 0}},
    // The terminal database where the replies say nothing.
    {"database sixel, no answer at all",
     reply(false, false, false, 0, 0, 8, 16),
     env("", false, false, KnownImages::Sixel),
     {Sixel, 8, 16}},
    {"database sixel, attributes without it",
     reply(true, false, false, 8, 16),
     env("", false, false, KnownImages::Sixel),
     {Symbols, 0, 0}},
    {"database kitty, no answer at all",
     reply(false, false, false, 0, 0, 8, 16),
     env("", false, false, KnownImages::Kitty),
     {Kitty, 8, 16}},
    {"database kitty, attributes but no kitty reply",
     reply(true, false, false, 8, 16),
     env("", false, false, KnownImages::Kitty),
     {Symbols, 0, 0}},
    {"database iTerm2, which has no query",
     reply(true, false, false, 0, 0, 8, 16),
     env("", false, false, KnownImages::Iterm),
     {Iterm, 8, 16}},
    {"database iTerm2 without a cell size",
     reply(true, false, false),
     env("", false, false, KnownImages::Iterm),
     {Symbols, 0, 0}},
    {"sixel reply wins over the database's iTerm2",
     reply(true, true, false, 8, 16),
     env("", false, false, KnownImages::Iterm),
     {Sixel, 8, 16}},
    // Multiplexers.
    {"tmux without sixel", reply(true, false, false, 8, 16), env("", true), {Symbols, 0, 0}},
    {"tmux drawing sixel itself", reply(true, true, false, 8, 16), env("", true), {Sixel, 8, 16}},
    {"a kitty reply through a multiplexer is not trusted",
     reply(true, false, true, 8, 16),
     env("", true),
     {Symbols, 0, 0}},
    {"the database does not count in a multiplexer",
     reply(false, false, false, 8, 16),
     env("", true, false, KnownImages::Kitty),
     {Symbols, 0, 0}},
    // The Linux console.
    {"the Linux console", reply(false, false, false), env("", false, true), {Blocks, 0, 0}, false},
    {"the Linux console asked for symbols",
     reply(false, false, false),
     env("symbols", false, true),
     {Symbols, 0, 0},
     false},
    // The override.
    {"auto detects", reply(true, true, false, 8, 16), env("auto"), {Sixel, 8, 16}},
    {"an unknown word detects", reply(true, true, false, 8, 16), env("pictures"), {Sixel, 8, 16}},
    {"forced symbols", reply(true, true, false, 8, 16), env("symbols"), {Symbols, 0, 0}, false},
    {"forced blocks", reply(true, true, true, 8, 16), env("blocks"), {Blocks, 0, 0}, false},
    {"forced sixel on a silent terminal",
     reply(false, false, false, 0, 0, 8, 16),
     env("sixel"),
     {Sixel, 8, 16}},
    {"forced kitty in tmux", reply(true, false, false, 8, 16), env("kitty", true), {Kitty, 8, 16}},
    {"forced iterm on the Linux console",
     reply(false, false, false, 0, 0, 8, 16),
     env("iterm", false, true),
     {Iterm, 8, 16}},
    {"forced sixel without a cell size", reply(true, true, false), env("sixel"), {Symbols, 0, 0}},
};

// Lets GoogleTest print a row's name instead of its raw bytes. It has to stay in the namespace of
// Case to be found.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

class GraphicsModeTable : public ::testing::TestWithParam<Case> {};

TEST_P(GraphicsModeTable, ChoosesTheModeAndCell) {
  const Case& c = GetParam();
  const GraphicsChoice got = GraphicsModes::choose(c.replies, c.environment);
  // Checked by name first, so that a failure shows readable modes; the std::string makes it a
  // comparison of text. The next check covers the cell as well.
  EXPECT_EQ(GraphicsModes::name(got.mode), std::string(GraphicsModes::name(c.expected.mode)));
  EXPECT_EQ(got, c.expected);
  // Takes the environment alone, as it has to be decided before there are any replies.
  EXPECT_EQ(GraphicsModes::needsQueries(c.environment), c.asks);
}

// Without a name generator the tests are numbered by row, so a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Terminal, GraphicsModeTable, ::testing::ValuesIn(Cases));
} // namespace
