#pragma once
#include "console/backends/terminal/graphics_mode.h"
#include "console/system/plugin_file.h"
#include <cstdint>
#include <string>

namespace rideo {

// What the libchafa plugin, "rideometrics-chafa.so", offers the terminal: iTerm2's images
// and the terminal database. GLib and libchafa are mapped only once it is loaded, which a
// terminal that answers the start-up queries never needs. Nothing is thrown across.
struct ChafaPluginEntry {
  PluginBuild build; // first, for the loader
  // The RGBA pixels (four bytes each, row by row), columns x rows cells of cellWidth x
  // cellHeight pixels, as one iTerm2 inline image into `out`; false when it cannot be made.
  bool (*iterm)(const std::uint8_t* rgba, int columns, int rows, int cellWidth, int cellHeight,
                std::string& out) noexcept;
  // The images the terminal database knows for the terminal the environment names.
  KnownImages (*knownImages)(char** envp) noexcept;
};

inline constexpr const char* ChafaPluginFile = "rideometrics-chafa.so";
inline constexpr const char* ChafaPluginSymbol = "rideometricsChafaPlugin";
extern "C" const ChafaPluginEntry* rideometricsChafaPlugin();
} // namespace rideo
