#pragma once
#include "console/backend/screen.h"
#include "console/backends/terminal/graphics_mode.h"
#include "console/backends/terminal/picture_boxes.h"
#include "console/backends/terminal/picture_encoder.h"
#include <memory>
#include <string>
#include <vector>

namespace rideo {

// What a box of picture cells becomes: characters in the cells, or an image over them.
struct BoxPicture {
  std::vector<SymbolCell> symbols; // the symbol modes: one a cell, row by row
  std::string image;               // the image modes: drawn from the box's top-left cell
};

// How one graphics mode puts the page's picture cells on the terminal; it keeps what it
// needs to know of what it has put there.
class PictureSink {
public:
  virtual ~PictureSink() = default;
  // Images lie over their cells, which then show no character of ours.
  virtual bool images() const = 0;
  // The terminal is about to be cleared: the bytes that take this mode's pictures off it.
  virtual std::string forget() = 0;
  // The boxes that send the changed picture cells, with the bytes that must go before the
  // frame's text; a mode may add cells to `changed`.
  virtual std::vector<CellBox> boxes(std::string& out, const CellFlags& picture,
                                     CellFlags& changed) = 0;
  virtual BoxPicture draw(const Screen& screen, const CellBox& box) = 0;
};

namespace PictureSinks {
std::unique_ptr<PictureSink> make(const GraphicsChoice& choice);
std::unique_ptr<PictureSink> symbols(GraphicsMode mode); // Symbols or its Blocks variant
std::unique_ptr<PictureSink> sixel(int cellWidth, int cellHeight);
std::unique_ptr<PictureSink> kitty(int cellWidth, int cellHeight);
std::unique_ptr<PictureSink> iterm(int cellWidth, int cellHeight);
} // namespace PictureSinks
} // namespace rideo
