#pragma once
#include "console/system/plugin_file.h"
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// What the PNG plugin, "rideometrics-png.so", offers the program: libpng is mapped only
// once a PNG is written. Failures come back as values: nothing is thrown across.
struct PngPluginEntry {
  PluginBuild build; // first, for the loader
  // As PngFile::write; false, with the reason in `why`, on any failure.
  bool (*write)(const std::string& path, int width, int height,
                const std::vector<std::uint8_t>& rgb, std::string& why) noexcept;
};

inline constexpr const char* PngPluginFile = "rideometrics-png.so";
inline constexpr const char* PngPluginSymbol = "rideometricsPngPlugin";
extern "C" const PngPluginEntry* rideometricsPngPlugin();
} // namespace rideo
