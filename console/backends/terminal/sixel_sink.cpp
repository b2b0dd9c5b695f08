#include "console/backends/terminal/picture_sink.h"
#include "console/backends/terminal/sixel_encoder.h"

namespace rideo {

namespace {
// One sixel image a box; a sixel stays where it was drawn until text or another image
// covers it.
class SixelSink final : public PictureSink {
public:
  SixelSink(int cellWidth, int cellHeight) : cellWidth_(cellWidth), cellHeight_(cellHeight) {}
  bool images() const override { return true; }
  std::string forget() override { return {}; }
  std::vector<CellBox> boxes(std::string&, const CellFlags& picture, CellFlags& changed) override {
    return PictureBoxes::covering(changed, picture);
  }
  BoxPicture draw(const Screen& screen, const CellBox& box) override {
    const int width = (box.right - box.left + 1) * cellWidth_;
    const int height = (box.bottom - box.top + 1) * cellHeight_;
    return {{},
            SixelEncoder::encode(PictureEncoder::scaled(screen, box, cellWidth_, cellHeight_),
                                 width, height)};
  }

private:
  int cellWidth_, cellHeight_;
};
} // namespace

namespace PictureSinks {
std::unique_ptr<PictureSink> sixel(int cellWidth, int cellHeight) {
  return std::make_unique<SixelSink>(cellWidth, cellHeight);
}
} // namespace PictureSinks
} // namespace rideo
