#include "console/backends/sound_presence.h"
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rideo {

namespace {
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool present(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool anyEntry(const std::filesystem::path& folder, const std::string& prefix,
              const std::string& suffix) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(suffix))
      return true;
  }
  return false;
}
} // namespace

namespace SoundPresence {
bool likely() {
  if (isSet("ALSA_CONFIG_PATH"))
    return true;
  // A playback device of a sound card.
  if (anyEntry("/dev/snd", "pcmC", "p"))
    return true;
  // Configuration beyond ALSA's own defaults, such as the routing to PulseAudio or PipeWire.
  if (present("/etc/asound.conf") || anyEntry("/etc/alsa/conf.d", "", ".conf"))
    return true;
  const char* home = std::getenv("HOME");
  return home && *home && present(std::filesystem::path(home) / ".asoundrc");
}
} // namespace SoundPresence
} // namespace rideo
