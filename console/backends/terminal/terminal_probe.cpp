/*
 * Finds out which kind of graphics the terminal can show. queries makes the bytes to send, take
 * folds each reply into TerminalReplies, and choice settles the mode from these and the
 * environment. Reading the terminal database goes through ChafaPlugin: named leaves it out,
 * environment does it at once, and choice does it only at need.
 */
#include "console/backends/terminal/terminal_probe.h"
#include "console/backends/terminal/chafa_loader.h"
#include <optional>
#include <string_view>

namespace rideo {

namespace TerminalProbe {
std::string queries(bool askKitty) {
  std::string out;
  if (askKitty) // a one-pixel image, only checked, never stored or shown
    out += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  out += "\x1b[16t\x1b[c";
  return out;
}

bool take(TerminalReplies& replies, const TerminalReply& reply) {
  if (reply.controlString) {
    const std::string& body = reply.body;
    // A body such as "Gi=31;OK" counts as support; an error reply, without ";OK", leaves the flag
    // as it was.
    if (reply.opener == '_' && !body.empty() && body[0] == 'G' &&
        body.find(";OK") != std::string::npos)
      replies.kitty = true;
    return false;
  }
  if (reply.final == 'c' && reply.marker == '?') {
    replies.attributesAnswered = true;
    // A reply of ESC [ ? 62 ; 4 c has 4 in its list and so turns sixel on. Once set, the flag
    // stays set.
    for (int value : reply.params)
      replies.sixel = replies.sixel || value == 4;
    return true;
  }
  // The height comes before the width: 6;16;8 means cells 16 pixels high and 8 wide.
  if (reply.final == 't' && reply.marker == 0 && reply.params.size() == 3 && reply.params[0] == 6) {
    replies.reportedCellHeight = reply.params[1];
    replies.reportedCellWidth = reply.params[2];
  }
  return false;
}

GraphicsEnvironment named(char** envp) {
  GraphicsEnvironment out;
  std::string_view term;
  bool tmux = false, screen = false;
  // A null envp is accepted and reads as an empty environment.
  for (char** e = envp; e && *e; ++e) {
    std::string_view entry = *e;
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      // The '=' must follow the name directly, so TERM matches "TERM=linux" but not
      // "TERM_PROGRAM=x".
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
          entry[name.size()] == '=')
        return entry.substr(name.size() + 1);
      return std::nullopt;
    };
    if (auto v = value("RIDEOMETRICS_GRAPHICS"))
      out.requested = *v;
    else if (auto v = value("TERM"))
      term = *v;
    else if (value("TMUX"))
      tmux = true;
    else if (value("STY"))
      screen = true;
  }
  // TERM is looked at as well, since it may be passed on where TMUX and STY are not, as over ssh.
  // "screen.xterm" and "tmux-256color" both match by their beginnings.
  out.multiplexer = tmux || screen || term.substr(0, 6) == "screen" || term.substr(0, 4) == "tmux";
  out.linuxConsole = term == "linux";
  return out;
}

GraphicsEnvironment environment(char** envp) {
  GraphicsEnvironment out = named(envp);
  out.known = ChafaPlugin::knownImages(envp);
  return out;
}

GraphicsChoice choice(const TerminalReplies& replies, GraphicsEnvironment& environment,
                      char** envp) {
  // The terminal database is libchafa's, and with it GLib: read only when the choice
  // hangs on it. Of a terminal that answered, only an iTerm2 entry counts.
  if (GraphicsModes::needsDatabase(replies, environment) &&
      (!replies.attributesAnswered || mayNameIterm(envp)))
    environment.known = ChafaPlugin::knownImages(envp);
  // Uses the database entry possibly just stored in the caller's environment. An iTerm2 result
  // falls back to symbols when the plugin that makes its images is not available.
  GraphicsChoice choice = GraphicsModes::choose(replies, environment);
  if (choice.mode == GraphicsMode::Iterm && !ChafaPlugin::available())
    choice = {GraphicsMode::Symbols, 0, 0};
  return choice;
}

// Only the names are compared, each with its '=', so a variable set to nothing counts too.
bool mayNameIterm(char** envp) {
  for (char** e = envp; e && *e; ++e)
    for (std::string_view name :
         {"TERM_PROGRAM=", "LC_TERMINAL=", "TERMINAL_NAME=", "KONSOLE_VERSION="})
      if (std::string_view(*e).substr(0, name.size()) == name)
        return true;
  return false;
}
} // namespace TerminalProbe
} // namespace rideo
