#pragma once
#include "console/backend/backend.h"
#include <memory>

// The program's side of the SDL plugin, which is found next to the executable itself,
// never through a search path or the current folder. A plugin that cannot be loaded is
// told once on standard error; the program goes on without it.
namespace SdlPlugin {
// The window when the plugin loads and a display opens; nothing otherwise.
std::unique_ptr<Backend> openWindow();
// Sound for the terminal: silent until open(), which loads the plugin and opens the
// device in the background; tones scheduled meanwhile are handed on once it is there.
// Silent for good when the plugin or the device cannot be had.
std::unique_ptr<ToneSink> openSound();
// Why the plugin could not be loaded, once: empty when it loaded, was not tried, or
// was told already.
std::string takeLoadFailure();
} // namespace SdlPlugin
