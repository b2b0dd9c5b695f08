#pragma once
#include "console/backend.h"
#include <memory>

// The window and the sound live in a plugin beside the executable, "rideometrics-sdl.so",
// so that SDL and the libraries it brings are mapped only by a process that uses them.
namespace SdlPlugin {
// The window when the plugin loads and a display can be opened; nothing otherwise.
std::unique_ptr<Backend> openWindow();
// For the terminal's sound helper: plays what arrives on `socket` until it closes.
// Returns at once when the plugin cannot be loaded.
void serveSound(int socket);
} // namespace SdlPlugin
