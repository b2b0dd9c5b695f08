#pragma once
#include <string_view>

namespace rideo {

namespace TerminalWrite {
// Writes every byte, waiting while the terminal is busy; false when it went away.
// Async-signal-safe, for the signal handlers that put the terminal back.
bool all(int fd, std::string_view bytes) noexcept;
} // namespace TerminalWrite
} // namespace rideo
