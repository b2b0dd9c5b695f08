#include "console/backends/terminal/picture_sink.h"

namespace rideo {

namespace {
// Best-fitting characters in two colours a cell; the terminal's text shows them.
class SymbolSink final : public PictureSink {
public:
  explicit SymbolSink(GraphicsMode mode) : mode_(mode) {}
  bool images() const override { return false; }
  std::string forget() override { return {}; }
  std::vector<CellBox> boxes(std::string&, const CellFlags& picture, CellFlags& changed) override {
    return PictureBoxes::covering(changed, picture);
  }
  BoxPicture draw(const Screen& screen, const CellBox& box) override {
    return {PictureEncoder::symbols(screen, box, mode_), {}};
  }

private:
  GraphicsMode mode_;
};
} // namespace

namespace PictureSinks {
std::unique_ptr<PictureSink> symbols(GraphicsMode mode) {
  return std::make_unique<SymbolSink>(mode == GraphicsMode::Blocks ? mode : GraphicsMode::Symbols);
}
} // namespace PictureSinks
} // namespace rideo
