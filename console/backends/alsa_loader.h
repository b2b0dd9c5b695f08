#pragma once
#include "console/backend/tone.h"
#include <memory>
#include <string>

namespace rideo {

// The program's side of the ALSA plugin, which plays the terminal's tones.
namespace AlsaPlugin {
// Sound for the terminal: silent until open(), which loads the plugin and opens the
// device in the background. Nothing, and nothing loaded, where no sound can play.
std::unique_ptr<ToneSink> openSound();
// Why the plugin could not be loaded, once: empty when it loaded, was not tried, or
// was told already.
std::string takeLoadFailure();
} // namespace AlsaPlugin
} // namespace rideo
