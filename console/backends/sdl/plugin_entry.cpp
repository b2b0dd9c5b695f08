#include "console/backends/sdl/window_backend.h"
#include "console/backends/sdl_plugin_api.h"
#include <SDL.h>

namespace rideo {

namespace {
void discardLog(void*, int, SDL_LogPriority, const char*) {}

std::unique_ptr<Backend> openWindow(std::string& why) noexcept {
  try {
    // SDL's own messages would land in the middle of a terminal's screen.
    SDL_LogSetOutputFunction(discardLog, nullptr);
    return makeWindowBackend(why);
  } catch (const std::exception& error) {
    why = error.what();
  } catch (...) {
    why = "unknown failure";
  }
  return nullptr;
}

constexpr SdlPluginEntry Entry{{PluginFile::ThisBuild}, &openWindow};
} // namespace

extern "C" __attribute__((visibility("default"))) const SdlPluginEntry* rideometricsSdlPlugin() {
  return &Entry;
}
} // namespace rideo
