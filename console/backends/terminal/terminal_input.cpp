#include "console/backends/terminal/terminal_input.h"
#include "console/backend/pc_keys.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <optional>

namespace rideo {

namespace {
constexpr char Esc = 0x1B;
// A sequence longer than this is garbage, not a key; it is dropped.
constexpr std::size_t LongestSequence = 64;
// A reply longer than this is no answer to our queries; it passes without being kept.
constexpr std::size_t LongestReply = 1024;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

using PcKeys::Alt;
using PcKeys::Ctrl;
using PcKeys::Shift;
// The Pause key in the kitty keyboard protocol; with Ctrl it is Ctrl+Break.
constexpr int PauseKeyCode = 57362;

void key(DecodedInput& out, Key k) {
  out.events.push_back({InputEvent::Kind::Key, k});
}

void breakRequest(DecodedInput& out) {
  out.events.push_back({InputEvent::Kind::Break, {}});
}

void extended(DecodedInput& out, PcKeys::Forms k, unsigned mods) {
  key(out, Keys::extended(PcKeys::scan(k, mods)));
}

// A byte below 128 as a key: control bytes are their control codes.
void asciiKey(DecodedInput& out, std::uint8_t b) {
  switch (b) {
  case 0:
    key(out, Keys::extended(PcKeys::CtrlAt));
    break;
  case 3:
    breakRequest(out);
    break;
  case 8:
  case 127:
    key(out, Keys::Backspace);
    break;
  case 13:
    key(out, Keys::Enter);
    break;
  default:
    key(out, Keys::character(b));
  }
}

void unicodeKey(DecodedInput& out, char32_t c) {
  if (c < 0x80) {
    asciiKey(out, static_cast<std::uint8_t>(c));
    return;
  }
  if (auto code = Cp437::fromUnicode(c))
    key(out, Keys::character(*code));
  else
    ++out.beeps;
}

// The scan code of a key typed with Alt, named by what it types without Alt. With Ctrl
// too a letter gives its Alt code, as Alt wins over Ctrl.
std::optional<std::uint8_t> altScan(char32_t typed) {
  switch (typed) {
  case '\r':
    return PcKeys::AltEnter;
  case '\b':
  case 0x7F:
    return PcKeys::AltBackspace;
  case '\t':
    return PcKeys::AltTab;
  default:
    if (typed >= 1 && typed <= 26)
      return PcKeys::altScan(U'a' + typed - 1);
    return PcKeys::altScan(typed);
  }
}

// Esc and a byte that came with it: a terminal's way of sending that key with Alt. Gives
// the bytes used. Before another Esc or a byte without an Alt form, the Esc is the Esc key
// alone.
std::size_t altKey(DecodedInput& out, std::uint8_t next) {
  const std::optional<std::uint8_t> scan = altScan(next);
  if (!scan && (next < ' ' || next >= 0x7F)) {
    key(out, Keys::Escape);
    return 1;
  }
  if (scan)
    key(out, Keys::extended(*scan));
  return 2;
}

// A character key reported with its modifiers (kitty's CSI u, xterm's modifyOtherKeys).
void modifiedCharacter(DecodedInput& out, int code, unsigned mods) {
  if (code == PauseKeyCode) {
    if (mods & Ctrl)
      breakRequest(out);
    return;
  }
  if (code <= 0 || code > 0x10FFFF)
    return;
  if (mods & Alt) {
    if (auto scan = altScan(static_cast<char32_t>(code)))
      key(out, Keys::extended(*scan));
    return;
  }
  bool controllable = (code >= '@' && code <= '_') || (code >= 'a' && code <= 'z');
  if ((mods & Ctrl) && controllable) {
    asciiKey(out, static_cast<std::uint8_t>(code & 0x1F));
    return;
  }
  unicodeKey(out, static_cast<char32_t>(code));
}

struct Sequence {
  std::vector<int> params; // an omitted parameter is 0
  bool privateMarker = false;
  char marker = 0; // the private marker: < = > or ?
  bool intermediates = false;
  char final = 0;
};

void reply(DecodedInput& out, const Sequence& s) {
  TerminalReply r;
  r.params = s.params;
  r.marker = s.marker;
  r.final = s.final;
  out.replies.push_back(std::move(r));
}

// 0 when the sequence is not complete yet.
struct Parsed {
  std::size_t length = 0;
  std::optional<Sequence> sequence; // none: malformed, its bytes are dropped
};

Parsed parseSequence(std::string_view s, std::size_t start) {
  std::size_t j = start;
  std::string_view params;
  while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3F)
    ++j;
  params = s.substr(start, j - start);
  Sequence seq;
  while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2F) {
    seq.intermediates = true;
    ++j;
  }
  if (j >= s.size())
    return {j >= LongestSequence ? j : 0, std::nullopt};
  char f = s[j];
  if (f < 0x40 || f > 0x7E)
    return {j, std::nullopt};
  seq.final = f;
  if (!params.empty() && params[0] >= '<') {
    seq.privateMarker = true;
    seq.marker = params[0];
  }
  int value = 0;
  bool sub = false;
  for (char c : params) {
    if (c == ';') {
      seq.params.push_back(value);
      value = 0;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && value < 1'000'000) {
      value = value * 10 + (c - '0');
    }
  }
  if (!params.empty())
    seq.params.push_back(value);
  return {j + 1, seq};
}

int param(const Sequence& s, std::size_t index) {
  return index < s.params.size() ? s.params[index] : 0;
}

unsigned modifierBits(int value) {
  return value > 1 ? static_cast<unsigned>(value - 1) : 0u;
}

bool arrowOrHome(DecodedInput& out, char final, unsigned mods) {
  switch (final) {
  case 'A':
    extended(out, PcKeys::Up, mods);
    return true;
  case 'B':
    extended(out, PcKeys::Down, mods);
    return true;
  case 'C':
    extended(out, PcKeys::Right, mods);
    return true;
  case 'D':
    extended(out, PcKeys::Left, mods);
    return true;
  case 'H':
    extended(out, PcKeys::Home, mods);
    return true;
  case 'F':
    extended(out, PcKeys::End, mods);
    return true;
  case 'P':
  case 'Q':
  case 'R':
  case 'S':
    extended(out, PcKeys::function(final - 'P' + 1), mods);
    return true;
  default:
    return false;
  }
}

// rxvt's lower-case arrows: a b c d for Up Down Right Left.
void rxvtArrow(DecodedInput& out, char final, unsigned mods) {
  constexpr PcKeys::Forms Arrows[] = {PcKeys::Up, PcKeys::Down, PcKeys::Right, PcKeys::Left};
  extended(out, Arrows[final - 'a'], mods);
}

void tildeKey(DecodedInput& out, const Sequence& s, unsigned mods) {
  int n = param(s, 0);
  switch (n) {
  case 1:
  case 7:
    extended(out, PcKeys::Home, mods);
    return;
  case 2:
    extended(out, PcKeys::Insert, mods);
    return;
  case 3:
    extended(out, PcKeys::Delete, mods);
    return;
  case 4:
  case 8:
    extended(out, PcKeys::End, mods);
    return;
  case 5:
    extended(out, PcKeys::PageUp, mods);
    return;
  case 6:
    extended(out, PcKeys::PageDown, mods);
    return;
  case 27:
    modifiedCharacter(out, param(s, 2), mods);
    return;
  default:
    break;
  }
  if (n >= 11 && n <= 15)
    extended(out, PcKeys::function(n - 10), mods);
  else if (n >= 17 && n <= 21)
    extended(out, PcKeys::function(n - 11), mods);
  else if (n == 23 || n == 24)
    extended(out, PcKeys::function(n - 12), mods);
}

// Gives false for a sequence that names no key: a reply, or one we do not know.
bool csiKey(DecodedInput& out, const Sequence& s) {
  if (s.privateMarker || s.intermediates)
    return false;
  unsigned mods = modifierBits(param(s, 1));
  if (arrowOrHome(out, s.final, mods))
    return true;
  switch (s.final) {
  case 'Z':
    key(out, Keys::extended(PcKeys::ShiftTab));
    break;
  case 'a':
  case 'b':
  case 'c':
  case 'd':
    rxvtArrow(out, s.final, Shift);
    break;
  case '~':
    tildeKey(out, s, mods);
    break;
  case '^':
    tildeKey(out, s, mods | Ctrl);
    break;
  case '$':
    tildeKey(out, s, mods | Shift);
    break;
  case '@':
    tildeKey(out, s, mods | Ctrl | Shift);
    break;
  case 'u':
    modifiedCharacter(out, param(s, 0), mods);
    break;
  default:
    return false;
  }
  return true;
}

void ss3Key(DecodedInput& out, const Sequence& s) {
  if (s.privateMarker || s.intermediates)
    return;
  unsigned mods = s.params.empty() ? 0u : modifierBits(s.params.back());
  if (arrowOrHome(out, s.final, mods))
    return;
  constexpr std::string_view Keypad = "*+,-./0123456789"; // j to y
  if (s.final == 'M')
    key(out, Keys::Enter);
  else if (s.final == 'X')
    key(out, Keys::character('='));
  else if (s.final >= 'j' && s.final <= 'y')
    key(out, Keys::character(static_cast<std::uint8_t>(Keypad[s.final - 'j'])));
  else if (s.final >= 'a' && s.final <= 'd')
    rxvtArrow(out, s.final, Ctrl);
}

// A byte that is no part of valid UTF-8 comes from a terminal in another encoding; it is
// taken as Latin-1, the likeliest one.
std::size_t latin1(DecodedInput& out, std::uint8_t b) {
  unicodeKey(out, static_cast<char32_t>(b));
  return 1;
}

std::size_t utf8Character(DecodedInput& out, std::string_view s, bool atEnd) {
  const Utf8::Decoded d = Utf8::first(s);
  if (d.status == Utf8::Status::Incomplete && !atEnd)
    return 0;
  if (d.status != Utf8::Status::Valid)
    return latin1(out, static_cast<std::uint8_t>(s[0]));
  unicodeKey(out, d.character);
  return d.length;
}

// The end of a reply's control string in s from `from` on: its terminator (ST, or BEL as
// some terminals send) ends it whole; a control byte or an Esc that starts something else
// cuts it short, and what follows is decoded again.
struct StringEnd {
  enum class Kind { Whole, Cut, NotYet } kind;
  std::size_t bodyEnd = 0; // where the string's body ends
  std::size_t length = 0;  // the bytes used, terminator included
};

StringEnd stringEnd(std::string_view s, std::size_t from) {
  for (std::size_t j = from; j < s.size(); ++j) {
    const auto b = static_cast<std::uint8_t>(s[j]);
    if (b == 0x07)
      return {StringEnd::Kind::Whole, j, j + 1};
    if (b == Esc) {
      if (j + 1 >= s.size())
        return {StringEnd::Kind::NotYet, j, 0};
      if (s[j + 1] == '\\')
        return {StringEnd::Kind::Whole, j, j + 2};
      return {StringEnd::Kind::Cut, j, j};
    }
    if (b < 0x20 || b == 0x7F)
      return {StringEnd::Kind::Cut, j, j};
  }
  return {StringEnd::Kind::NotYet, s.size(), 0};
}

// A reply's control string at the start of s (after `from` bytes of its opening); gives
// the bytes used, 0 when more must come first. Only a whole one is a reply; one cut short
// is dropped, never typed.
std::size_t controlString(InputDecoder& d, std::string_view s, std::size_t from, DecodedInput& out,
                          bool atEnd, char opener) {
  const StringEnd end = stringEnd(s, from);
  switch (end.kind) {
  case StringEnd::Kind::Whole:
    if (!d.inLongReply) {
      TerminalReply r;
      r.controlString = true;
      r.opener = opener;
      r.body = std::string(s.substr(from, end.bodyEnd - from));
      out.replies.push_back(std::move(r));
    }
    d.inLongReply = false;
    return end.length;
  case StringEnd::Kind::Cut:
    d.inLongReply = false;
    return end.length;
  case StringEnd::Kind::NotYet:
    break;
  }
  if (atEnd) {
    d.inLongReply = false;
    return s.size();
  }
  if (end.bodyEnd > LongestReply) { // the terminator's Esc, if it came, stays for later
    d.inLongReply = true;
    return end.bodyEnd;
  }
  return 0;
}

// Decodes the key at the start of s; gives the bytes used, 0 when more must come first.
// At the end (after the Esc wait) nothing waits any more.
std::size_t step(InputDecoder& d, std::string_view s, DecodedInput& out, bool atEnd) {
  if (d.inLongReply)
    return controlString(d, s, 0, out, atEnd, 0);
  auto b = static_cast<std::uint8_t>(s[0]);
  bool sameEnter = d.afterCarriageReturn && b == '\n';
  d.afterCarriageReturn = b == '\r';
  if (sameEnter)
    return 1;
  if (b == Esc) {
    if (s.size() == 1) {
      if (!atEnd)
        return 0;
      key(out, Keys::Escape);
      return 1;
    }
    if (s[1] == '_') // kitty's answer to the graphics query
      return controlString(d, s, 2, out, atEnd, '_');
    // The answer to a colour asked (Esc ] and a number); Esc ] alone is Alt with ].
    if (s[1] == ']' && (s.size() == 2 || isDigit(s[2]))) {
      if (s.size() == 2)
        return atEnd ? altKey(out, ']') : 0;
      return controlString(d, s, 2, out, atEnd, ']');
    }
    if (s[1] != '[' && s[1] != 'O')
      return altKey(out, static_cast<std::uint8_t>(s[1]));
    if (s[1] == '[' && s.size() > 2 && s[2] == '[') { // the Linux console's F1 to F5
      if (s.size() == 3)
        return atEnd ? s.size() : 0;
      if (s[3] >= 'A' && s[3] <= 'E')
        extended(out, PcKeys::function(s[3] - 'A' + 1), 0);
      return 4;
    }
    Parsed p = parseSequence(s, 2);
    if (p.length == 0)
      return atEnd ? s.size() : 0;
    if (p.sequence) {
      if (s[1] == '[' && !csiKey(out, *p.sequence))
        reply(out, *p.sequence);
      else if (s[1] == 'O')
        ss3Key(out, *p.sequence);
    }
    return p.length;
  }
  if (b < 0x80) {
    asciiKey(out, b);
    return 1;
  }
  return utf8Character(out, s, atEnd);
}

DecodedInput run(InputDecoder& d, bool atEnd) {
  DecodedInput out;
  std::string_view all = d.pending;
  std::size_t i = 0;
  while (i < all.size()) {
    std::size_t used = step(d, all.substr(i), out, atEnd);
    if (used == 0)
      break;
    i += used;
  }
  d.pending.erase(0, i);
  return out;
}
} // namespace

namespace TerminalInput {
DecodedInput decode(InputDecoder& decoder, std::string_view bytes) {
  decoder.pending.append(bytes);
  return run(decoder, false);
}

bool waiting(const InputDecoder& decoder) {
  return !decoder.pending.empty() || decoder.inLongReply;
}

Nanos patience(const InputDecoder& decoder) {
  const std::string& p = decoder.pending;
  const bool reply = decoder.inLongReply || (p.size() >= 2 && p[0] == Esc && p[1] == '_') ||
                     (p.size() >= 3 && p[0] == Esc && p[1] == ']');
  return reply ? ReplyWait : EscapeWait;
}

DecodedInput flush(InputDecoder& decoder) {
  DecodedInput out = run(decoder, true);
  decoder.inLongReply = false;
  return out;
}
} // namespace TerminalInput
} // namespace rideo
