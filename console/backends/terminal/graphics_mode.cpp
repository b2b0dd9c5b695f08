/*
 * Chooses how the graphics page is drawn from the user's request, the environment and the
 * terminal's replies. needsQueries and needsDatabase tell the caller which facts are worth
 * gathering; choose then decides from them, and must be given the same environment for the answers
 * to agree. Wherever an image mode wins without a known cell size, the result is Symbols.
 */
#include "console/backends/terminal/graphics_mode.h"
#include <optional>

namespace rideo {

namespace {
std::optional<GraphicsMode> requestedMode(const std::string& requested) {
  if (requested == "sixel")
    return GraphicsMode::Sixel;
  if (requested == "kitty")
    return GraphicsMode::Kitty;
  if (requested == "iterm")
    return GraphicsMode::Iterm;
  if (requested == "symbols")
    return GraphicsMode::Symbols;
  if (requested == "blocks")
    return GraphicsMode::Blocks;
  return std::nullopt; // "auto", nothing, or a word we do not know
}

// An image that does not match the cells would cover text or leave gaps.
GraphicsChoice imageOrSymbols(GraphicsMode mode, const TerminalReplies& replies) {
  // Width and height come from one source and are never mixed: a reported 10 by 0 is passed over
  // for the window's pair.
  if (replies.reportedCellWidth > 0 && replies.reportedCellHeight > 0)
    return {mode, replies.reportedCellWidth, replies.reportedCellHeight};
  if (replies.windowCellWidth > 0 && replies.windowCellHeight > 0)
    return {mode, replies.windowCellWidth, replies.windowCellHeight};
  return {GraphicsMode::Symbols, 0, 0};
}
} // namespace

namespace GraphicsModes {
bool needsQueries(const GraphicsEnvironment& environment) {
  // A requested image mode still needs the terminal's cell size, while requested symbols or blocks
  // need nothing from it.
  if (std::optional<GraphicsMode> mode = requestedMode(environment.requested))
    return isImage(*mode);
  return !environment.linuxConsole;
}

bool needsDatabase(const TerminalReplies& replies, const GraphicsEnvironment& environment) {
  // These conditions mirror the cases choose settles before it looks at the database's entry; a
  // change to that order must be made here too.
  return !requestedMode(environment.requested) && !environment.linuxConsole &&
         !environment.multiplexer && !replies.sixel && !replies.kitty;
}

GraphicsChoice choose(const TerminalReplies& replies, const GraphicsEnvironment& environment) {
  // A request skips detection, not the size check: "kitty" without a cell size still ends as
  // Symbols.
  if (std::optional<GraphicsMode> mode = requestedMode(environment.requested))
    return isImage(*mode) ? imageOrSymbols(*mode, replies) : GraphicsChoice{*mode, 0, 0};
  if (environment.linuxConsole)
    return {GraphicsMode::Blocks, 0, 0};
  // A multiplexer answers the attributes itself: sixel there means it draws them.
  if (environment.multiplexer)
    return replies.sixel ? imageOrSymbols(GraphicsMode::Sixel, replies)
                         : GraphicsChoice{GraphicsMode::Symbols, 0, 0};
  if (replies.sixel)
    return imageOrSymbols(GraphicsMode::Sixel, replies);
  if (replies.kitty)
    return imageOrSymbols(GraphicsMode::Kitty, replies);
  // A terminal that answers speaks for itself; iTerm2 has no query of its own.
  switch (environment.known) {
  // Here neither sixel nor kitty was reported. If the attributes did come back, that silence
  // counts as a no and overrules the database; only a terminal that did not answer is taken at the
  // database's word.
  case KnownImages::Sixel:
    return replies.attributesAnswered ? GraphicsChoice{GraphicsMode::Symbols, 0, 0}
                                      : imageOrSymbols(GraphicsMode::Sixel, replies);
  case KnownImages::Kitty:
    return replies.attributesAnswered ? GraphicsChoice{GraphicsMode::Symbols, 0, 0}
                                      : imageOrSymbols(GraphicsMode::Kitty, replies);
  case KnownImages::Iterm:
    return imageOrSymbols(GraphicsMode::Iterm, replies);
  case KnownImages::None:
    break;
  }
  return {GraphicsMode::Symbols, 0, 0};
}

const char* name(GraphicsMode mode) {
  switch (mode) {
  case GraphicsMode::Sixel:
    return "sixel";
  case GraphicsMode::Kitty:
    return "kitty";
  case GraphicsMode::Iterm:
    return "iterm";
  case GraphicsMode::Symbols:
    return "symbols";
  case GraphicsMode::Blocks:
    return "blocks";
  }
  // Reached only by a value outside the enumeration.
  return "symbols";
}

bool isImage(GraphicsMode mode) {
  return mode == GraphicsMode::Sixel || mode == GraphicsMode::Kitty || mode == GraphicsMode::Iterm;
}
} // namespace GraphicsModes
} // namespace rideo
