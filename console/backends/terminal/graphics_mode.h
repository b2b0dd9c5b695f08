#pragma once
#include <string>

namespace rideo {

// How the terminal shows the graphics page's pixels.
enum class GraphicsMode { Sixel, Kitty, Iterm, Symbols, Blocks };

// What the terminal said at start about itself.
struct TerminalReplies {
  bool attributesAnswered = false; // the primary device attributes came back
  bool sixel = false;              // attribute 4 among them
  bool kitty = false;              // kitty's graphics query answered OK
  int reportedCellWidth = 0;       // CSI 16 t; 0: no answer
  int reportedCellHeight = 0;
  int windowCellWidth = 0; // the window's pixels over its cells (TIOCGWINSZ); 0: not known
  int windowCellHeight = 0;
};

// The images the terminal database knows for the terminal named in the environment.
enum class KnownImages { None, Sixel, Kitty, Iterm };

struct GraphicsEnvironment {
  std::string requested;     // RIDEOMETRICS_GRAPHICS; empty or "auto": detect
  bool multiplexer = false;  // inside tmux or screen
  bool linuxConsole = false; // TERM=linux
  KnownImages known = KnownImages::None;
};

struct GraphicsChoice {
  GraphicsMode mode = GraphicsMode::Symbols;
  int cellWidth = 0; // pixels of one cell, for the image modes
  int cellHeight = 0;
  friend bool operator==(const GraphicsChoice&, const GraphicsChoice&) = default;
};

namespace GraphicsModes {
// Whether the terminal needs to be asked at all before choosing.
bool needsQueries(const GraphicsEnvironment& environment);
// Whether the choice depends on the terminal database's entry.
bool needsDatabase(const TerminalReplies& replies, const GraphicsEnvironment& environment);
GraphicsChoice choose(const TerminalReplies& replies, const GraphicsEnvironment& environment);
const char* name(GraphicsMode mode);
bool isImage(GraphicsMode mode);
} // namespace GraphicsModes
} // namespace rideo
