#include "bench/quarter_step_scene.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/sdl/present_geometry.h"
#include "console/backends/sdl/window_presenter.h"
#include "console/devices.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace rideo;

// Where the window's present spends its time on SDL's software renderer (what a machine
// without a GPU, Xvfb among them, ends up with), beside one nearest-pixel pass for scale.
// The argument is the window's size in steps of 640x480.
namespace {
struct SoftwareWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  explicit SoftwareWindow(int steps) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return;
    window = SDL_CreateWindow("bench", 0, 0, 640 * steps, 480 * steps, 0);
    if (window)
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~SoftwareWindow() {
    if (renderer)
      SDL_DestroyRenderer(renderer);
    if (window)
      SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SoftwareWindow(const SoftwareWindow&) = delete;
  SoftwareWindow& operator=(const SoftwareWindow&) = delete;
};

struct Scene {
  HeadlessBackend backend;
  Devices::Attached attached{backend};
  QuarterStepScene scene;
  Scene() { QuarterStep::setUp(scene); }
};

// A software window with its presenter started, over the quarter-step's screen.
struct PresentBench {
  SoftwareWindow w;
  WindowPresenter presenter;
  bool started = false;
  Scene s;
  explicit PresentBench(benchmark::State& state) : w(static_cast<int>(state.range(0))) {
    started = w.renderer && WindowPresent::start(presenter, w.renderer);
    if (!started)
      state.SkipWithError("no software renderer");
  }
  ~PresentBench() {
    if (started)
      WindowPresent::stop(presenter);
  }
  PresentBench(const PresentBench&) = delete;
  PresentBench& operator=(const PresentBench&) = delete;
};

// The presenter as the window backend runs it: render, upload, both scaling passes.
void presentShow(benchmark::State& state) {
  PresentBench b(state);
  if (!b.started)
    return;
  for (auto _ : state) {
    QuarterStep::draw(b.s.scene);
    WindowPresent::show(b.presenter, Devices::screen());
  }
}
BENCHMARK(presentShow)->Name("WindowPresent/show_software")->Arg(1)->Arg(2);

// The scaling and present alone (the part after the upload).
void presentRedraw(benchmark::State& state) {
  PresentBench b(state);
  if (!b.started)
    return;
  WindowPresent::show(b.presenter, Devices::screen());
  for (auto _ : state)
    WindowPresent::redraw(b.presenter);
}
BENCHMARK(presentRedraw)->Name("WindowPresent/redraw_software")->Arg(1)->Arg(2);

// For comparison: the uploaded frame copied once to the 4:3 rectangle, nearest pixel.
void presentOneNearestPass(benchmark::State& state) {
  PresentBench b(state);
  if (!b.started)
    return;
  WindowPresent::show(b.presenter, Devices::screen());
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(b.w.renderer, &width, &height);
  const PresentGeometry g = Present::geometry(width, height);
  const SDL_Rect dest{g.x, g.y, g.width, g.height};
  for (auto _ : state) {
    SDL_RenderCopy(b.w.renderer, b.presenter.shown, nullptr, &dest);
    SDL_RenderPresent(b.w.renderer);
  }
}
BENCHMARK(presentOneNearestPass)->Name("WindowPresent/copy_scaled_software")->Arg(1)->Arg(2);
} // namespace
