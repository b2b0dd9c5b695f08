/*
 * Forwards calls to the libchafa plugin through its table of function pointers. Each function asks
 * for the entry first and turns a missing plugin into false, nothing or None, so callers need no
 * check of their own.
 */
#include "console/backends/terminal/chafa_loader.h"
#include "console/backends/terminal/chafa_plugin_api.h"
#include "console/system/plugin_file.h"

namespace rideo {

namespace {
// constinit rules out start-up code, so the holder is usable whatever the initialization order.
constinit OncePlugin<ChafaPluginEntry> chafaPlugin(ChafaPluginFile, ChafaPluginSymbol);
} // namespace

namespace ChafaPlugin {
bool available() {
  return chafaPlugin.entry() != nullptr;
}

std::optional<std::string> iterm(const std::vector<std::uint8_t>& rgba, int columns, int rows,
                                 int cellWidth, int cellHeight) {
  const ChafaPluginEntry* plugin = chafaPlugin.entry();
  std::string out;
  if (!plugin || !plugin->iterm(rgba.data(), columns, rows, cellWidth, cellHeight, out))
    return std::nullopt;
  return out;
}

KnownImages knownImages(char** envp) {
  const ChafaPluginEntry* plugin = chafaPlugin.entry();
  return plugin ? plugin->knownImages(envp) : KnownImages::None;
}
} // namespace ChafaPlugin
} // namespace rideo
