#pragma once
#include "console/backend.h"
#include <memory>

// The console in a terminal of at least 80x25 cells; sound through the audio device.
// Nothing when standard input and output are not both a terminal.
std::unique_ptr<Backend> makeTerminalBackend();
