#include "bench/quarter_step_scene.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/console.h"
#include "console/devices.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace rideo;

// The terminal's bytes for one quarter-step in each way of showing the page's pixels
// (cells of 10x20 pixels for the images), and for the whole redraw after a workout.
namespace {
const GraphicsMode Modes[] = {GraphicsMode::Sixel, GraphicsMode::Kitty, GraphicsMode::Iterm,
                              GraphicsMode::Symbols, GraphicsMode::Blocks};

// The quarter-step's scene on the headless devices, with a terminal that has seen it once.
struct PictureScene {
  explicit PictureScene(GraphicsMode mode) {
    QuarterStep::setUp(scene);
    view->graphics = {mode, 10, 20};
    TerminalOutput::frame(*view, Devices::screen());
  }
  std::string frame() { return TerminalOutput::frame(*view, Devices::screen()); }
  HeadlessBackend backend;
  Devices::Attached attached{backend};
  QuarterStepScene scene;
  std::unique_ptr<TerminalView> view = std::make_unique<TerminalView>();
};

void quarterStep(benchmark::State& state) {
  const GraphicsMode mode = Modes[state.range(0)];
  PictureScene picture(mode);
  std::vector<double> sizes;
  for (auto _ : state) {
    QuarterStep::draw(picture.scene);
    const std::string out = picture.frame();
    sizes.push_back(static_cast<double>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  std::sort(sizes.begin(), sizes.end());
  state.counters["bytes_median"] = sizes[sizes.size() / 2];
  state.counters["bytes_max"] = sizes.back();
  state.SetLabel(GraphicsModes::name(mode));
}
BENCHMARK(quarterStep)->Name("TerminalPictures/quarter_step")->DenseRange(0, 4);

// The workout screen drawn again with a new background colour: every picture cell.
void wholeStrip(benchmark::State& state) {
  const GraphicsMode mode = Modes[state.range(0)];
  PictureScene picture(mode);
  int background = 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    background = background == 1 ? 2 : 1;
    Console::setColors(15, background);
    const std::string out = picture.frame();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(GraphicsModes::name(mode));
}
BENCHMARK(wholeStrip)->Name("TerminalPictures/new_background")->DenseRange(0, 4);
} // namespace
