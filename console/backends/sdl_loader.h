#pragma once
#include "console/backend/backend.h"
#include <memory>

namespace rideo {

// The program's side of the SDL plugin, which is found next to the executable itself,
// never through a search path or the current folder. The window's; the terminal's sound
// is ALSA's (alsa_loader.h). A plugin that cannot be loaded is told once on standard
// error; the program goes on without it.
namespace SdlPlugin {
// The window when the plugin loads and a display opens; nothing otherwise.
std::unique_ptr<Backend> openWindow();
// Why the plugin could not be loaded, once: empty when it loaded, was not tried, or
// was told already.
std::string takeLoadFailure();
} // namespace SdlPlugin
} // namespace rideo
