#include "console/backends/terminal/kitty_encoder.h"
#include "console/backends/terminal/picture_sink.h"
#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace rideo {

namespace {
constexpr int Cells = Screen::Rows * Screen::Columns;

bool allPicture(const CellFlags& picture, const CellBox& box) {
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column)
      if (!picture[cellIndex(row, column)])
        return false;
  return true;
}

// A moving picture would leave a trail of kitty images, each holding on to a cell or two:
// boxes grow to a fixed grid of 8 by 8 cells where the cells are picture cells, so that
// the boxes of the next frames cover each other whole.
CellBox aligned(const CellFlags& picture, CellBox box) {
  const CellBox tile{(box.top - 1) / 8 * 8 + 1, (box.left - 1) / 8 * 8 + 1,
                     std::min(Screen::Rows, ((box.bottom - 1) / 8 + 1) * 8),
                     std::min(Screen::Columns, ((box.right - 1) / 8 + 1) * 8)};
  while (box.left > tile.left &&
         allPicture(picture, {box.top, box.left - 1, box.bottom, box.left - 1}))
    --box.left;
  while (box.right < tile.right &&
         allPicture(picture, {box.top, box.right + 1, box.bottom, box.right + 1}))
    ++box.right;
  while (box.top > tile.top && allPicture(picture, {box.top - 1, box.left, box.top - 1, box.right}))
    --box.top;
  while (box.bottom < tile.bottom &&
         allPicture(picture, {box.bottom + 1, box.left, box.bottom + 1, box.right}))
    ++box.bottom;
  return box;
}

// Whether another of the boxes holds the box whole (of equal boxes, the first stays).
bool within(std::size_t index, const std::vector<CellBox>& boxes) {
  const CellBox& box = boxes[index];
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const CellBox& other = boxes[i];
    const bool holds = other.left <= box.left && other.right >= box.right && other.top <= box.top &&
                       other.bottom >= box.bottom;
    if (i != index && holds && (other != box || i < index))
      return true;
  }
  return false;
}

// Kitty's images stay on the screen, over text too, until deleted: each is placed with an
// id, and the sink knows which image lies over which cell.
class KittySink final : public PictureSink {
public:
  KittySink(int cellWidth, int cellHeight) : cellWidth_(cellWidth), cellHeight_(cellHeight) {}
  bool images() const override { return true; }

  std::string forget() override {
    placement_.fill(0);
    images_.clear();
    return std::string(KittyEncoder::deleteAll());
  }

  std::vector<CellBox> boxes(std::string& out, const CellFlags& picture,
                             CellFlags& changed) override {
    uncover(out, picture, changed);
    std::vector<CellBox> boxes = PictureBoxes::covering(changed, picture);
    for (CellBox& box : boxes)
      box = aligned(picture, box);
    std::vector<CellBox> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (!within(i, boxes))
        kept.push_back(boxes[i]);
    return kept;
  }

  BoxPicture draw(const Screen& screen, const CellBox& box) override {
    const std::uint32_t id = ++lastImage_ == 0 ? ++lastImage_ : lastImage_;
    const int columns = box.right - box.left + 1, rows = box.bottom - box.top + 1;
    std::string out =
        KittyEncoder::encode(PictureEncoder::scaled(screen, box, cellWidth_, cellHeight_),
                             columns * cellWidth_, rows * cellHeight_, columns, rows, id);
    cover(out, box, id);
    return {{}, std::move(out)};
  }

private:
  // A new image over earlier ones: an earlier one left with no cell of its own is deleted.
  void cover(std::string& out, const CellBox& box, std::uint32_t id) {
    for (int row = box.top; row <= box.bottom; ++row)
      for (int column = box.left; column <= box.right; ++column)
        placement_[cellIndex(row, column)] = id;
    std::erase_if(images_, [&](std::uint32_t image) {
      const bool gone = std::find(placement_.begin(), placement_.end(), image) == placement_.end();
      if (gone)
        out += KittyEncoder::deleteImage(image);
      return gone;
    });
    images_.push_back(id);
  }

  // An image lies over text: one whose cell now shows text is deleted, and the rest of its
  // cells are sent again.
  void uncover(std::string& out, const CellFlags& picture, CellFlags& changed) {
    std::set<std::uint32_t> broken;
    for (int i = 0; i < Cells; ++i)
      if (placement_[i] != 0 && !picture[i])
        broken.insert(placement_[i]);
    for (std::uint32_t id : broken)
      out += KittyEncoder::deleteImage(id);
    std::erase_if(images_, [&](std::uint32_t image) { return broken.count(image) != 0; });
    for (int i = 0; i < Cells; ++i)
      if (placement_[i] != 0 && broken.count(placement_[i])) {
        placement_[i] = 0;
        changed[i] = changed[i] || picture[i];
      }
  }

  int cellWidth_, cellHeight_;
  std::array<std::uint32_t, Cells> placement_{}; // the image over each cell; 0: none
  std::vector<std::uint32_t> images_;            // the live images, oldest first
  std::uint32_t lastImage_ = 0;
};
} // namespace

namespace PictureSinks {
std::unique_ptr<PictureSink> kitty(int cellWidth, int cellHeight) {
  return std::make_unique<KittySink>(cellWidth, cellHeight);
}
} // namespace PictureSinks
} // namespace rideo
