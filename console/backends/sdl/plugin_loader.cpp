/*
 * Loads the SDL plugin on first need and opens a window through its entry. The outcome stays in
 * `loaded`, guarded by loadMutex.
 */
#include "console/backends/sdl/plugin_loader.h"
#include "console/plugin_file.h"
#include "console/backends/sdl/plugin_api.h"
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {
std::mutex loadMutex;
std::optional<LoadedPlugin> loaded;

const SdlPluginEntry* entry() {
  std::lock_guard lock(loadMutex);
  // A failed load is kept too, so later calls do not try again.
  if (!loaded)
    loaded = PluginFile::load(SdlPluginFile, SdlPluginSymbol);
  return static_cast<const SdlPluginEntry*>(loaded->entry);
}
} // namespace

namespace SdlPlugin {
std::unique_ptr<Backend> openWindow() {
  const SdlPluginEntry* plugin = entry();
  if (!plugin)
    return nullptr;
  std::string why;
  auto window = plugin->openWindow(why);
  if (!window && !why.empty())
    std::fprintf(stderr, "rideometrics: no window: %s\n", why.c_str());
  return window;
}

std::string takeLoadFailure() {
  std::lock_guard lock(loadMutex);
  // The exchange empties the stored text, so a second call gives an empty string.
  return loaded ? std::exchange(loaded->failure, {}) : std::string{};
}
} // namespace SdlPlugin
