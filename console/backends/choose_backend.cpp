#include "console/backends/choose_backend.h"
#include "console/backends/sdl/window_backend.h"
#include "console/backends/terminal/terminal_backend.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {
void discardLog(void*, int, SDL_LogPriority, const char*) {}

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool displayReachable() {
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}
} // namespace

std::unique_ptr<Backend> chooseBackend() {
  // SDL's own messages would land in the middle of the terminal's screen.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  if (displayReachable())
    if (auto window = makeWindowBackend())
      return window;
  if (auto terminal = makeTerminalBackend())
    return terminal;
  std::fputs("RIDEOMETRICS needs a terminal or a display.\n", stderr);
  return nullptr;
}
