#pragma once
#include "console/backends/common/palette.h"
#include "console/backends/terminal/graphics_mode.h"
#include "console/backends/terminal/terminal_input.h"
#include <array>
#include <string_view>

namespace rideo {

// How text cells show the page's sixteen colours. Beside an image, which has them, the
// terminal's own sixteen would show as boxes of another blue: there the cells are given
// the images' colours in 24 bits, or the terminal's palette is set to them for the run, or
// else the graphics page's text is drawn in the images too.
enum class CellColours {
  Terminal, // the terminal's own sixteen, as the SGR numbers name them
  Rgb,      // each cell's colours in 24 bits
  Palette,  // the terminal's sixteen set to the images' while the program runs
  Pictured, // the whole graphics page is picture cells
};

namespace CellColourChoice {
// ANSI numbers its eight colours red-first, the PC blue-first.
constexpr std::array<int, 8> AnsiOf{0, 4, 2, 6, 1, 5, 3, 7};
// The terminal's colour number (0 to 15) that shows a page colour.
constexpr int ansiNumber(int colour) {
  return AnsiOf[colour & 7] + (colour & 8);
}

// What an image of the mode shows for a page colour, and so what the text cells beside it
// are given: the page's own, but as a sixel colour can carry it (whole percents, #AA as
// #AB) in the sixel mode, whose images can show no other.
Rgb imageColour(GraphicsMode mode, int colour);

// COLORTERM=truecolor or 24bit: the terminal takes colours in 24 bits.
bool saysTrueColour(char** envp);
// What the graphics mode asks for: the symbol modes keep the terminal's colours; an image
// mode wants 24 bits where the terminal takes them (kitty's graphics answered: every
// terminal with them has 24-bit colour), else the palette, which is to be tried.
CellColours wanted(GraphicsMode mode, bool trueColour, bool kittyAnswered);

// OSC 4 of the sixteen images' colours of the mode; OSC 104 of only those sixteen.
// Async-signal-safe, for the handlers that put the terminal back.
std::string_view paletteSet(GraphicsMode mode) noexcept;
std::string_view paletteReset() noexcept;
// The palette set, one colour of it asked back, then the device attributes: an answer that
// gives the colour as it was set says the terminal took it.
std::string_view paletteTrial(GraphicsMode mode) noexcept;
bool confirmsPalette(const TerminalReply& reply, GraphicsMode mode);
} // namespace CellColourChoice
} // namespace rideo
