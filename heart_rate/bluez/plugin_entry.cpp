#include "heart_rate/bluez/plugin_api.h"
#include "heart_rate/bluez/strap_client.h"

namespace {
constexpr BluezPluginEntry Entry{{PluginFile::ThisBuild}, StrapClient::run};
} // namespace

extern "C" __attribute__((visibility("default"))) const BluezPluginEntry*
rideometricsBluezPlugin() {
  return &Entry;
}
