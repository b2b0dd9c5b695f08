/*
 * Reaches SDL through one plugin object that both functions share, so a load failure is collected
 * separately from a window's failure, which goes to stderr.
 */
#include "console/backends/sdl_loader.h"
#include "console/backends/sdl_plugin_api.h"
#include "console/system/plugin_file.h"
#include <cstdio>
#include <string>

namespace rideo {

namespace {
constinit OncePlugin<SdlPluginEntry> sdlPlugin(SdlPluginFile, SdlPluginSymbol);
} // namespace

namespace SdlPlugin {
std::unique_ptr<Backend> openWindow() {
  const SdlPluginEntry* plugin = sdlPlugin.entry();
  if (!plugin)
    return nullptr;
  std::string why;
  // A failure that leaves why empty returns null without a message.
  auto window = plugin->openWindow(why);
  if (!window && !why.empty())
    std::fprintf(stderr, "rideometrics: no window: %s\n", why.c_str());
  return window;
}

std::string takeLoadFailure() {
  return sdlPlugin.takeFailure();
}
} // namespace SdlPlugin
} // namespace rideo
