#pragma once
#include "console/backend/backend.h"
#include "console/system/plugin_file.h"
#include <memory>
#include <string>

namespace rideo {

// What the SDL plugin, "rideometrics-sdl.so", offers the program through its one entry
// point. SDL and the few dozen libraries it links are mapped only once it is loaded.
// Failures come back as values: nothing is thrown across the boundary.
struct SdlPluginEntry {
  PluginBuild build; // first, for the loader
  // The window; nothing, with the reason in `why`, when no display opens.
  std::unique_ptr<Backend> (*openWindow)(std::string& why) noexcept;
};

inline constexpr const char* SdlPluginFile = "rideometrics-sdl.so";
inline constexpr const char* SdlPluginSymbol = "rideometricsSdlPlugin";
extern "C" const SdlPluginEntry* rideometricsSdlPlugin();
} // namespace rideo
