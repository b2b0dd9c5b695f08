/*
 * Turns the chosen graphics mode into the sink that draws it: the image modes take the cell's size
 * in pixels, the character modes only the mode.
 */
#include "console/backends/terminal/picture_sink.h"

namespace rideo {

namespace PictureSinks {
std::unique_ptr<PictureSink> make(const GraphicsChoice& choice) {
  switch (choice.mode) {
  case GraphicsMode::Sixel:
    return sixel(choice.cellWidth, choice.cellHeight);
  case GraphicsMode::Kitty:
    return kitty(choice.cellWidth, choice.cellHeight);
  case GraphicsMode::Iterm:
    return iterm(choice.cellWidth, choice.cellHeight);
  case GraphicsMode::Symbols:
  case GraphicsMode::Blocks:
    break;
  }
  return symbols(choice.mode);
}
} // namespace PictureSinks
} // namespace rideo
