/*
 * Wraps the plugin's sound in a late sink, so the library is loaded on the background thread which
 * that sink's open() starts and not in the caller.
 */
#include "console/backends/alsa_loader.h"
#include "console/backends/alsa_plugin_api.h"
#include "console/backends/common/late_sound.h"
#include "console/backends/sound_presence.h"
#include "console/system/plugin_file.h"

namespace rideo {

namespace {
constinit OncePlugin<AlsaPluginEntry> alsaPlugin(AlsaPluginFile, AlsaPluginSymbol);
} // namespace

namespace AlsaPlugin {
std::unique_ptr<ToneSink> openSound() {
  if (!SoundPresence::likely())
    return nullptr;
  return makeLateSound([]() -> std::unique_ptr<ToneSink> {
    // A null entry gives a null sink, which leaves the late sound silent.
    const AlsaPluginEntry* plugin = alsaPlugin.entry();
    return plugin ? plugin->openSound() : nullptr;
  });
}

std::string takeLoadFailure() {
  return alsaPlugin.takeFailure();
}
} // namespace AlsaPlugin
} // namespace rideo
