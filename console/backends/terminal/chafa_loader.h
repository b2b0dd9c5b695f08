#pragma once
#include "console/backends/terminal/graphics_mode.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rideo {

// The program's side of the libchafa plugin: loaded on first use, once.
namespace ChafaPlugin {
// Whether the plugin loads (and so iTerm2's images can be made).
bool available();
// See ChafaPluginEntry::iterm; nothing when the plugin is missing or fails.
std::optional<std::string> iterm(const std::vector<std::uint8_t>& rgba, int columns, int rows,
                                 int cellWidth, int cellHeight);
// The terminal database's images for the environment; None without the plugin.
KnownImages knownImages(char** envp);
} // namespace ChafaPlugin
} // namespace rideo
