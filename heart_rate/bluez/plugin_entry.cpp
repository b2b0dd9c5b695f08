/*
 * Exports one C function that returns a constant table pairing this build's mark with the client's
 * run function.
 */
#include "heart_rate/bluez/bluez_client.h"
#include "heart_rate/bluez_plugin_api.h"

namespace rideo {

namespace {
constexpr BluezPluginEntry Entry{{PluginFile::ThisBuild}, BluezClient::run};
} // namespace

extern "C" __attribute__((visibility("default"))) const BluezPluginEntry*
rideometricsBluezPlugin() {
  return &Entry;
}
} // namespace rideo
