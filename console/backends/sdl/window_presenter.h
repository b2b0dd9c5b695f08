#pragma once
#include "console/backend/screen.h"
#include "console/backends/frame/frame_render.h"
#include "console/backends/frame/frame_scaler.h"
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace rideo {

// The rendered frame on an SDL renderer, scaled crisply to 4:3 and letterboxed.
struct WindowPresenter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* shown = nullptr; // the scaled frame, at the size it is shown
  Frame frame;
  std::unique_ptr<Screen> last; // the screen `frame` shows, to find what a change touched
  ScaledFrame scaled;
  bool scaledCurrent = false; // `scaled` holds the latest frame at its size
  // What of each frame row changed since `scaled` was made; empty: scale all of it.
  std::vector<ChangedSpan> changed;
  std::uint64_t version = 0;
  bool rendered = false;
  // Where the renderer draws onto the window's own surface (SDL's software renderer), a
  // frame that changed a few places sends only those to the display.
  SDL_Window* surfaceWindow = nullptr;
  SDL_Rect shownAt{}; // where the last whole present put the frame; empty before it
  // The parts of `shown` the latest prepare rewrote, top to bottom; none when nothing changed.
  std::vector<SDL_Rect> updated;
};

namespace WindowPresent {
// Gives false when there is no renderer.
bool start(WindowPresenter& presenter, SDL_Renderer* renderer);
void stop(WindowPresenter& presenter);
// Renders the screen when it changed since the last call, then shows it.
void show(WindowPresenter& presenter, const Screen& screen);
// Shows the last frame again, fitted to the current output size, all of it.
void redraw(WindowPresenter& presenter);
// As redraw, or only what changed when the frame stays where it was shown last.
void present(WindowPresenter& presenter, bool changeOnly);
// After the renderer lost its textures.
void reload(WindowPresenter& presenter);
} // namespace WindowPresent
} // namespace rideo
