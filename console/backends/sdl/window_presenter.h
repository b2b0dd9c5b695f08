#pragma once
#include "console/backends/sdl/frame_render.h"
#include "console/screen.h"
#include <SDL.h>
#include <cstdint>

// The rendered frame on an SDL renderer, scaled crisply to 4:3 and letterboxed.
struct WindowPresenter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frameTexture = nullptr; // the frame, 640x400
  SDL_Texture* scaled = nullptr;       // the frame enlarged by whole numbers
  int scaledWidth = 0, scaledHeight = 0;
  Frame frame;
  std::uint64_t version = 0;
  bool rendered = false;
};

namespace WindowPresent {
// Gives false when the renderer cannot hold the frame.
bool start(WindowPresenter& presenter, SDL_Renderer* renderer);
void stop(WindowPresenter& presenter);
// Renders the screen when it changed since the last call, then shows it.
void show(WindowPresenter& presenter, const Screen& screen);
// Shows the last frame again, fitted to the current output size.
void redraw(WindowPresenter& presenter);
// After the renderer lost its textures.
void reload(WindowPresenter& presenter);
} // namespace WindowPresent
