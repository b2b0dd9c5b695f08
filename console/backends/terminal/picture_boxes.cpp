/*
 * Cuts the changed picture cells into rectangles in one sweep down the page. Each run of picture
 * cells gives a one-row box, which joins a box ending on the row above when the rectangle around
 * both holds picture cells only. Boxes that nothing joined are finished as the sweep moves on.
 */
#include "console/backends/terminal/picture_boxes.h"

namespace rideo {

namespace {
bool at(const CellFlags& flags, int row, int column) {
  return flags[cellIndex(row, column)];
}

bool allPicture(const CellFlags& picture, int top, int bottom, int left, int right) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      if (!at(picture, row, column))
        return false;
  return true;
}
} // namespace

namespace PictureBoxes {
std::vector<CellBox> covering(const CellFlags& changed, const CellFlags& picture) {
  std::vector<CellBox> done;
  std::vector<CellBox> open; // boxes that end on the row above
  for (int row = 1; row <= Screen::Rows; ++row) {
    std::vector<CellBox> next;
    // Each run of picture cells on this row, from its first to its last changed cell.
    for (int column = 1; column <= Screen::Columns;) {
      if (!at(picture, row, column)) {
        ++column;
        continue;
      }
      int first = 0, last = 0;
      for (; column <= Screen::Columns && at(picture, row, column); ++column)
        if (at(changed, row, column)) {
          if (first == 0)
            first = column;
          last = column;
        }
      if (first == 0)
        continue;
      CellBox span{row, first, row, last};
      for (auto it = open.begin(); it != open.end(); ++it) {
        const int left = std::min(it->left, first), right = std::max(it->right, last);
        // Changed cells 3 to 5 on row 2 and 4 to 8 on row 3 become rows 2 to 3, columns 3 to 8, if
        // all twelve cells are picture.
        if (allPicture(picture, it->top, row, left, right)) {
          span = {it->top, left, row, right};
          // Taken out so that no later span of this row joins it too.
          open.erase(it);
          break;
        }
      }
      next.push_back(span);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}
} // namespace PictureBoxes
} // namespace rideo
