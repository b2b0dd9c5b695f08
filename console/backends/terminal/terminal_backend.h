#pragma once
#include "console/backend.h"
#include "console/backends/terminal/sound_helper.h"
#include <memory>

// The console in a terminal of at least 80x25 cells; its sound is played by a helper
// process running `sound` (none: no sound). Nothing when standard input and output are
// not both a terminal.
std::unique_ptr<Backend> makeTerminalBackend(SoundServer sound = nullptr);
