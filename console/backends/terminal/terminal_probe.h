#pragma once
#include "console/backend/time_types.h"
#include "console/backends/terminal/graphics_mode.h"
#include "console/backends/terminal/terminal_input.h"
#include <string>

namespace rideo {

// The start-up queries, and what their replies say. The replies come in among the keys,
// and TerminalInput tells them apart.
namespace TerminalProbe {
constexpr Nanos Limit = 200'000'000; // for a terminal that answers nothing
// Kitty's graphics query (when asked for), the cell size, then the device attributes,
// which every VT100-like terminal answers, last.
std::string queries(bool askKitty);
// Takes what a reply says; true for the device attributes: every earlier reply is in.
bool take(TerminalReplies& replies, const TerminalReply& reply);
// What the environment says: the override, a multiplexer, the terminal database's entry
// (which loads the libchafa plugin).
GraphicsEnvironment environment(char** envp);
// The same but for the terminal database's entry, which stays None.
GraphicsEnvironment named(char** envp);
// The mode from the replies (with the window's cell size the kernel knows) and the
// environment, whose terminal database entry is read only where the choice needs it;
// iTerm2's images only where libchafa makes them.
GraphicsChoice choice(const TerminalReplies& replies, GraphicsEnvironment& environment,
                      char** envp);
// Whether the environment has one of the variables through which the terminal database
// names iTerm2 (or a terminal with its images); TERM alone never does.
bool mayNameIterm(char** envp);
} // namespace TerminalProbe
} // namespace rideo
