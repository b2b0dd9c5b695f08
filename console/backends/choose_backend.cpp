#include "console/backends/choose_backend.h"
#include "console/backends/sdl_plugin.h"
#include "console/backends/terminal/terminal_backend.h"
#include <cstdio>
#include <cstdlib>

namespace {
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool displayReachable() {
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}
} // namespace

std::unique_ptr<Backend> chooseBackend() {
  if (displayReachable())
    if (auto window = SdlPlugin::openWindow())
      return window;
  if (auto terminal = makeTerminalBackend(&SdlPlugin::serveSound))
    return terminal;
  std::fputs("RIDEOMETRICS needs a terminal or a display.\n", stderr);
  return nullptr;
}
