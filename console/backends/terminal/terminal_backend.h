#pragma once
#include "console/backend/backend.h"
#include <memory>

namespace rideo {

// The console in a terminal of at least 80x25 cells, its tones played by `sound` (none:
// silent). Nothing when standard input and output are not both a terminal.
std::unique_ptr<Backend> makeTerminalBackend(std::unique_ptr<ToneSink> sound = nullptr);
} // namespace rideo
