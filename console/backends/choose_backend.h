#pragma once
#include "console/backend/backend.h"
#include <memory>

namespace rideo {

// Where the program may draw.
enum class BackendChoice { Either, TerminalOnly, WindowOnly };

// The window when a display is reachable, else the terminal when standard input and
// output are one; nothing (after a message on standard error) when neither works. Only the
// terminal, or only the window, when asked. `window`, where given, is told whether the
// backend is the window.
std::unique_ptr<Backend> chooseBackend(BackendChoice choice = BackendChoice::Either,
                                       bool* window = nullptr);
// Whether a window could open: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
bool displayReachable();
// Once the backend has gone and the terminal is back: says on standard error what could
// not be had during the run (the sound's plugin, say).
void tellLateFailures();
// The machine's local time, for what runs without a backend (the rider report).
LocalDateTime hostLocalNow();
} // namespace rideo
