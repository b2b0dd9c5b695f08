/*
 * Puts off loading the ALSA plugin until the late sound's opener runs, and shares one load result
 * among all callers under a mutex.
 */
#include "console/backends/alsa/alsa_loader.h"
#include "console/backends/alsa/plugin_api.h"
#include "console/backends/alsa/sound_presence.h"
#include "console/backends/common/late_sound.h"
#include "console/plugin_file.h"
#include <mutex>
#include <optional>
#include <utility>

namespace {
std::mutex loadMutex;
std::optional<LoadedPlugin> loaded;

const AlsaPluginEntry* entry() {
  std::lock_guard lock(loadMutex);
  // A failed load is kept as well, so it is not tried again.
  if (!loaded)
    loaded = PluginFile::load(AlsaPluginFile, AlsaPluginSymbol);
  return static_cast<const AlsaPluginEntry*>(loaded->entry);
}
} // namespace

namespace AlsaPlugin {
std::unique_ptr<ToneSink> openSound() {
  if (!SoundPresence::likely())
    return nullptr;
  return makeLateSound([]() -> std::unique_ptr<ToneSink> {
    const AlsaPluginEntry* plugin = entry();
    return plugin ? plugin->openSound() : nullptr;
  });
}

std::string takeLoadFailure() {
  std::lock_guard lock(loadMutex);
  // The exchange empties the stored text, so a failure is reported once.
  return loaded ? std::exchange(loaded->failure, {}) : std::string{};
}
} // namespace AlsaPlugin
