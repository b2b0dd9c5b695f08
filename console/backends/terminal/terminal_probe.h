#pragma once
#include "console/backend/time_types.h"
#include "console/backends/terminal/graphics_mode.h"
#include <string>
#include <string_view>

// The replies to the start-up queries, taken out of what the terminal sends.
struct ProbeParser {
  TerminalReplies replies;
  std::string pending; // the start of a reply whose end has not come yet
  std::string typed;   // everything else: keys pressed meanwhile
  bool done = false;   // the device attributes came: every earlier reply is in
};

namespace TerminalProbe {
constexpr Nanos Limit = 200'000'000; // for a terminal that answers nothing
// Kitty's graphics query (when asked for), the cell size, then the device attributes,
// which every VT100-like terminal answers, last.
std::string queries(bool askKitty);
void feed(ProbeParser& parser, std::string_view bytes);
// At the time limit: a reply cut short is handed on as typed.
void finish(ProbeParser& parser);
// What the environment says: the override, a multiplexer, the terminal database's entry.
GraphicsEnvironment environment(char** envp);
} // namespace TerminalProbe
