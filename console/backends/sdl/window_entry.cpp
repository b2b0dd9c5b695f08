#include "console/backends/sdl/window_entry.h"
#include "console/backends/sdl/window_backend.h"
#include <SDL.h>

namespace {
void discardLog(void*, int, SDL_LogPriority, const char*) {}
} // namespace

extern "C" Backend* rideometricsOpenWindow() {
  // SDL's own messages would land in the middle of a terminal's screen.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  return makeWindowBackend().release();
}
