/*
 * Checks that text cells can be given the very colours that the images beside them show. The
 * control strings of CellColourChoice are played to a PaletteTerminal, which keeps the colours,
 * answers and resets they lead to, and those are compared with the palette or with a sixel image
 * encoded and decoded again. The remaining tests cover the decisions around this: which replies
 * confirm a palette, which kind of colours a mode wants, and when the environment promises 24-bit
 * colour.
 */
#include "console/backends/common/palette.h"
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/sixel_encoder.h"
#include "tests/support/palette_terminal.h"
#include "tests/support/sixel_decoder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rideo;

namespace {
// Gives 0xRRGGBB, the form in which the terminal's colours and the decoded pixels are compared.
std::int32_t packed(Rgb c) {
  return c.r << 16 | c.g << 8 | c.b;
}

// The SGR numbers our cells use for each page colour: 30 + red-first ANSI, 90 + for bright.
constexpr int SgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

// What an image of the colour shows: for sixel, what the decoder reads back of one pixel.
std::int32_t imageShows(GraphicsMode mode, int colour) {
  // Only sixel takes the detour through encoder and decoder, because it carries whole percents:
  // 0xAA is 170 of 255, sent as 67 percent and read back as 171, or 0xAB.
  if (mode != GraphicsMode::Sixel)
    return packed(Palette[colour]);
  const std::optional<SixelImage> image =
      SixelDecoder::decode(SixelEncoder::encode({static_cast<std::uint8_t>(colour)}, 1, 1));
  // No packed colour is negative, so a failed decode cannot pass for black.
  return image ? image->at(0, 0) : -1;
}

TEST(CellColours, ThePaletteSetGivesEverySgrColourTheImagesExactly) {
  for (GraphicsMode mode : {GraphicsMode::Sixel, GraphicsMode::Kitty, GraphicsMode::Iterm}) {
    // A new terminal for each mode, so the one reset counted below belongs to this mode.
    PaletteTerminal terminal;
    terminal.show(CellColourChoice::paletteSet(mode));
    for (int colour = 0; colour < 16; ++colour) {
      // Turns an SGR number into the terminal's colour number: 34 gives 4, and 93 gives 3 + 8 =
      // 11.
      const int number = SgrForeground[colour] % 10 + (SgrForeground[colour] >= 90 ? 8 : 0);
      EXPECT_EQ(terminal.colours[number], imageShows(mode, colour))
          << GraphicsModes::name(mode) << " " << colour;
      const Rgb told = CellColourChoice::imageColour(mode, colour);
      EXPECT_EQ(packed(told), imageShows(mode, colour)) << GraphicsModes::name(mode);
    }
    terminal.show(CellColourChoice::paletteReset());
    EXPECT_EQ(terminal.colours, PaletteTerminal::Defaults);
    EXPECT_EQ(terminal.resets, 1);
  }
  // Sixel's whole percents cannot carry the page's #AA or #55.
  EXPECT_EQ(packed(CellColourChoice::imageColour(GraphicsMode::Sixel, 1)), 0x0000AB);
  // 0x55 is 33.3 percent, sent as 33 and read back as 84, or 0x54; 0xFF survives as 100 percent.
  EXPECT_EQ(packed(CellColourChoice::imageColour(GraphicsMode::Sixel, 9)), 0x5454FF);
}

TEST(CellColours, TheTrialSetsAsksBackOneColourAndEndsWithTheAttributes) {
  for (GraphicsMode mode : {GraphicsMode::Sixel, GraphicsMode::Kitty}) {
    const std::string trial(CellColourChoice::paletteTrial(mode));
    const std::string_view set = CellColourChoice::paletteSet(mode);
    ASSERT_EQ(trial.substr(0, set.size()), set);
    // The attributes request comes last so that its reply marks the end, even when a terminal
    // ignores the colour question.
    EXPECT_TRUE(trial.ends_with("\x1b[c"));
    PaletteTerminal terminal;
    terminal.show(trial);
    // Terminal colour 4 is the page's colour 1, its blue. The answer has four digits a channel,
    // the byte written twice: AB becomes abab.
    EXPECT_EQ(terminal.answers, mode == GraphicsMode::Sixel ? "\x1b]4;4;rgb:0000/0000/abab\x1b\\"
                                                            : "\x1b]4;4;rgb:0000/0000/aaaa\x1b\\");
  }
}

TEST(CellColours, OnlyTheColourAskedBackAsItWasSetConfirmsThePalette) {
  struct Case {
    const char* name;
    GraphicsMode mode;
    // The character after ESC: ']' opens an OSC string, '_' an APC string.
    char opener;
    std::string body;
    bool confirms;
  };
  const GraphicsMode Kitty = GraphicsMode::Kitty, Sixel = GraphicsMode::Sixel;
  // A channel may come with one, two or four digits and is compared at that precision: 0xAA
  // matches a, AA and aaaa, but not b. Besides the value, the kind of string, the colour number
  // and the count of channels must fit.
  const std::vector<Case> cases = {
      {"xterm's four digits", Kitty, ']', "4;4;rgb:0000/0000/aaaa", true},
      {"two digits", Kitty, ']', "4;4;rgb:00/00/AA", true},
      {"one digit a channel", Kitty, ']', "4;4;rgb:0/0/a", true},
      {"one digit, another blue", Kitty, ']', "4;4;rgb:0/0/b", false},
      {"sixel's blue", Sixel, ']', "4;4;rgb:0000/0000/abab", true},
      {"the page's blue is not what sixel set", Sixel, ']', "4;4;rgb:0000/0000/aaaa", false},
      {"xterm's own blue: the set was not taken", Kitty, ']', "4;4;rgb:0000/0000/eeee", false},
      {"another colour number", Kitty, ']', "4;1;rgb:0000/0000/aaaa", false},
      {"a channel short", Kitty, ']', "4;4;rgb:0000/0000", false},
      {"not hex", Kitty, ']', "4;4;rgb:0000/0000/aaax", false},
      {"kitty's kind of string", Kitty, '_', "4;4;rgb:0000/0000/aaaa", false},
  };
  for (const Case& c : cases) {
    TerminalReply reply;
    reply.controlString = true;
    reply.opener = c.opener;
    reply.body = c.body;
    EXPECT_EQ(CellColourChoice::confirmsPalette(reply, c.mode), c.confirms) << c.name;
  }
}

TEST(CellColours, ImagesWant24BitsWhereTheTerminalTakesThemElseThePalette) {
  struct Case {
    GraphicsMode mode;
    bool trueColour, kitty;
    CellColours wanted;
  };
  // For Kitty images the kitty flag is enough for Rgb without trueColour. Symbols keeps the
  // terminal's own colours even with both flags set.
  const std::vector<Case> cases = {
      {GraphicsMode::Symbols, true, true, CellColours::Terminal},
      {GraphicsMode::Blocks, false, false, CellColours::Terminal},
      {GraphicsMode::Sixel, false, false, CellColours::Palette},
      {GraphicsMode::Sixel, true, false, CellColours::Rgb},
      {GraphicsMode::Kitty, false, true, CellColours::Rgb},
      {GraphicsMode::Kitty, false, false, CellColours::Palette},
      {GraphicsMode::Iterm, true, false, CellColours::Rgb},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellColourChoice::wanted(c.mode, c.trueColour, c.kitty), c.wanted)
        << GraphicsModes::name(c.mode) << c.trueColour << c.kitty;
}

TEST(CellColours, ColortermSaysTrueColourOnlyInItsTwoSpellings) {
  struct Case {
    std::vector<std::string> environment;
    bool trueColour;
  };
  // The variable's whole name and its exact value count, so a longer name ending in COLORTERM does
  // not pass, nor does a TERM that hints at direct colour.
  const std::vector<Case> cases = {
      {{"TERM=xterm", "COLORTERM=truecolor"}, true},
      {{"COLORTERM=24bit"}, true},
      {{"COLORTERM=yes"}, false},
      {{"COLORTERM="}, false},
      {{"MY_COLORTERM=truecolor"}, false},
      {{"TERM=xterm-direct"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::vector<char*> envp;
    // envp needs writable char pointers and the cases are const. The copy must outlive the call,
    // as envp points into its strings.
    std::vector<std::string> copy = c.environment;
    for (std::string& entry : copy)
      envp.push_back(entry.data());
    // The null pointer ends the list as in a real environment; without it a scan would run past
    // the vector.
    envp.push_back(nullptr);
    // An empty environment has no last entry to name the case by, and back() on it would be
    // undefined.
    EXPECT_EQ(CellColourChoice::saysTrueColour(envp.data()), c.trueColour)
        << (c.environment.empty() ? "" : c.environment.back());
  }
}
} // namespace
