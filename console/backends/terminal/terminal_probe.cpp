#include "console/backends/terminal/terminal_probe.h"
#include <cerrno>
#include <chafa.h>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr char Esc = '\x1b';

std::vector<int> numbers(std::string_view text) {
  std::vector<int> values{0};
  for (char c : text) {
    if (c == ';')
      values.push_back(0);
    else if (c >= '0' && c <= '9' && values.back() < 100000)
      values.back() = values.back() * 10 + (c - '0');
  }
  return values;
}

// A control sequence's length, 0 while its end has not come.
std::size_t csiLength(std::string_view s) {
  for (std::size_t i = 2; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x40 && b <= 0x7E)
      return i + 1;
    if (b < 0x20 || b > 0x3F) // not a parameter or intermediate byte: not a reply
      return i;
  }
  return 0;
}

// Whether the CSI sequence was one of the replies; takes what it says.
bool takeCsi(TerminalReplies& replies, std::string_view seq, bool& attributes) {
  const char final = seq.back();
  if (final == 'c' && seq.size() > 3 && seq[2] == '?') {
    replies.attributesAnswered = true;
    for (int value : numbers(seq.substr(3, seq.size() - 4)))
      replies.sixel = replies.sixel || value == 4;
    attributes = true;
    return true;
  }
  if (final == 't') {
    std::vector<int> values = numbers(seq.substr(2, seq.size() - 3));
    if (values.size() == 3 && values[0] == 6) {
      replies.reportedCellHeight = values[1];
      replies.reportedCellWidth = values[2];
      return true;
    }
  }
  return false;
}
} // namespace

namespace TerminalProbe {
std::string queries(bool askKitty) {
  std::string out;
  if (askKitty) // a one-pixel image, only checked, never stored or shown
    out += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  out += "\x1b[16t\x1b[c";
  return out;
}

void feed(ProbeParser& parser, std::string_view bytes) {
  parser.pending.append(bytes);
  std::string_view s = parser.pending;
  std::size_t i = 0;
  while (i < s.size()) {
    if (parser.done) {
      parser.typed.append(s.substr(i));
      i = s.size();
      break;
    }
    std::string_view rest = s.substr(i);
    if (rest[0] != Esc) {
      parser.typed += rest[0];
      ++i;
      continue;
    }
    if (rest.size() < 2)
      break;
    if (rest[1] == '[') {
      std::size_t length = csiLength(rest);
      if (length == 0)
        break;
      if (!takeCsi(parser.replies, rest.substr(0, length), parser.done))
        parser.typed.append(rest.substr(0, length));
      i += length;
      continue;
    }
    if (rest[1] == '_') { // an application program command: kitty's answer
      std::size_t end = rest.find("\x1b\\", 2);
      if (end == std::string_view::npos)
        break;
      std::string_view body = rest.substr(2, end - 2);
      if (body.size() > 0 && body[0] == 'G' && body.find(";OK") != std::string_view::npos)
        parser.replies.kitty = true;
      i += end + 2;
      continue;
    }
    parser.typed += rest[0];
    ++i;
  }
  parser.pending.erase(0, i);
}

void finish(ProbeParser& parser) {
  parser.typed += parser.pending;
  parser.pending.clear();
}

} // namespace TerminalProbe

namespace TerminalProbe {
GraphicsEnvironment environment(char** envp) {
  GraphicsEnvironment out;
  std::string_view term;
  bool tmux = false, screen = false;
  for (char** e = envp; e && *e; ++e) {
    std::string_view entry = *e;
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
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
  out.multiplexer = tmux || screen || term.substr(0, 6) == "screen" || term.substr(0, 4) == "tmux";
  out.linuxConsole = term == "linux";
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    out.known = KnownImages::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    out.known = KnownImages::Sixel;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
    out.known = KnownImages::Iterm;
  chafa_term_info_unref(info);
  return out;
}
} // namespace TerminalProbe
