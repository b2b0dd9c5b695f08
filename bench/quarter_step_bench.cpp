#include "bench/quarter_step_scene.h"
#include "console/backends/frame/frame_render.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/sdl/window_backend.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/devices.h"
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace rideo;

// One quarter-step's work on each backend: the two puts, the panel and the present.
namespace {
void quarterStepHeadless(benchmark::State& state) {
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  QuarterStepScene scene;
  QuarterStep::setUp(scene);
  for (auto _ : state) {
    QuarterStep::draw(scene);
    backend.present(Devices::screen());
  }
}
BENCHMARK(quarterStepHeadless)->Name("QuarterStep/headless");

// The bytes the terminal backend writes, without the tty.
void quarterStepTerminalRenderer(benchmark::State& state) {
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  QuarterStepScene scene;
  QuarterStep::setUp(scene);
  TerminalView view;
  TerminalOutput::frame(view, Devices::screen()); // the whole screen once, as at start
  std::size_t bytes = 0;
  for (auto _ : state) {
    QuarterStep::draw(scene);
    const std::string out = TerminalOutput::frame(view, Devices::screen());
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes/step"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(quarterStepTerminalRenderer)->Name("QuarterStep/terminal_renderer");

// The RGBA frame the window uploads, without SDL.
void quarterStepWindowRenderer(benchmark::State& state) {
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  QuarterStepScene scene;
  QuarterStep::setUp(scene);
  Frame frame;
  for (auto _ : state) {
    QuarterStep::draw(scene);
    FrameRender::render(Devices::screen(), frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(quarterStepWindowRenderer)->Name("QuarterStep/window_renderer");

// The real window backend (render, texture upload, scale, present), on SDL's dummy video
// driver unless SDL_VIDEODRIVER names another.
void quarterStepWindowBackend(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string why;
  std::unique_ptr<Backend> backend = makeWindowBackend(why);
  if (!backend) {
    state.SkipWithError("no SDL window could be opened");
    return;
  }
  {
    Devices::Attached attached(*backend);
    QuarterStepScene scene;
    QuarterStep::setUp(scene);
    backend->present(Devices::screen());
    for (auto _ : state) {
      QuarterStep::draw(scene);
      backend->present(Devices::screen());
    }
  }
  backend->restore();
  state.SetLabel(std::getenv("SDL_VIDEODRIVER"));
}
BENCHMARK(quarterStepWindowBackend)->Name("QuarterStep/window_backend");
} // namespace
