#pragma once
#include "console/system/plugin_file.h"
#include "heart_rate/sensor_choice.h"
#include <cstddef>
#include <type_traits>

namespace rideo {

class SensorFeed;

// What the BlueZ plugin, "rideometrics-bluez.so", offers the program: the whole conversation
// with the strap and the bike over the system bus. Loading it maps sdbus-c++ and libsystemd,
// which a machine without a system bus never needs. Nothing is thrown across the boundary.
struct BluezPluginEntry {
  PluginBuild build; // first, for the loader
  // Runs on the calling thread until the feed's stop descriptor is readable, or returns early
  // when there is no bus to talk to, having told the feed why.
  void (*run)(const SensorChoices& choices, SensorFeed& feed) noexcept;
};
static_assert(std::is_standard_layout_v<BluezPluginEntry> && offsetof(BluezPluginEntry, build) == 0,
              "the loader reads the build first in the entry table");

inline constexpr const char* BluezPluginFile = "rideometrics-bluez.so";
inline constexpr const char* BluezPluginSymbol = "rideometricsBluezPlugin";
extern "C" const BluezPluginEntry* rideometricsBluezPlugin();
} // namespace rideo
