#pragma once
#include "console/backend/tone.h"
#include "console/system/plugin_file.h"
#include <memory>

namespace rideo {

// What the ALSA plugin, "rideometrics-alsa.so", offers the program: the terminal's sound.
// libasound is mapped only once it is loaded. Nothing is thrown across the boundary.
struct AlsaPluginEntry {
  PluginBuild build; // first, for the loader
  // Sound on ALSA's default device; nothing when it cannot be made.
  std::unique_ptr<ToneSink> (*openSound)() noexcept;
};

inline constexpr const char* AlsaPluginFile = "rideometrics-alsa.so";
inline constexpr const char* AlsaPluginSymbol = "rideometricsAlsaPlugin";
extern "C" const AlsaPluginEntry* rideometricsAlsaPlugin();
} // namespace rideo
