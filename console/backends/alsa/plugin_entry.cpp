/*
 * Offers the program an AlsaSpeaker through a constant entry, with the host's monotonic clock as
 * its time source.
 */
#include "console/backends/alsa/alsa_speaker.h"
#include "console/backends/alsa_plugin_api.h"
#include "console/backends/common/host_clock.h"

namespace rideo {

namespace {
std::unique_ptr<ToneSink> openSound() noexcept {
  // The function is noexcept, so an exception escaping here would end the process.
  try {
    return std::make_unique<AlsaSpeaker>(HostClock::monotonicNow);
  } catch (...) {
    return nullptr;
  }
}

constexpr AlsaPluginEntry Entry{{PluginFile::ThisBuild}, &openSound};
} // namespace

extern "C" __attribute__((visibility("default"))) const AlsaPluginEntry* rideometricsAlsaPlugin() {
  return &Entry;
}
} // namespace rideo
