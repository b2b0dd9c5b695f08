/*
 * Draws changed picture cells as iTerm2 inline images, one for each box that PictureBoxes finds.
 * The sink keeps only the cell size, with no record of what it has drawn.
 */
#include "console/backends/terminal/picture_sink.h"

namespace rideo {

namespace {
// One iTerm2 inline image a box.
class ItermSink final : public PictureSink {
public:
  ItermSink(int cellWidth, int cellHeight) : cellWidth_(cellWidth), cellHeight_(cellHeight) {}
  bool images() const override { return true; }
  // No images are tracked, so there is nothing to reset or delete.
  std::string forget() override { return {}; }
  // The output string goes unused because no earlier image has to be removed first.
  std::vector<CellBox> boxes(std::string&, const CellFlags& picture, CellFlags& changed) override {
    return PictureBoxes::covering(changed, picture);
  }
  BoxPicture draw(const Screen& screen, const CellBox& box) override {
    return {{}, PictureEncoder::iterm(screen, box, cellWidth_, cellHeight_)};
  }

private:
  int cellWidth_, cellHeight_;
};
} // namespace

namespace PictureSinks {
std::unique_ptr<PictureSink> iterm(int cellWidth, int cellHeight) {
  return std::make_unique<ItermSink>(cellWidth, cellHeight);
}
} // namespace PictureSinks
} // namespace rideo
