#include "console/backends/terminal/terminal_input.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace rideo;

namespace {
std::string describe(const InputEvent& e) {
  switch (e.kind) {
  case InputEvent::Kind::Break:
    return "break";
  case InputEvent::Kind::ModifierPress:
    return "modifier";
  case InputEvent::Kind::Quit:
    return "quit";
  case InputEvent::Kind::Failed:
    return "failed";
  case InputEvent::Kind::Key:
    break;
  }
  char text[16];
  if (e.key.code != 0 || e.key.scan == 0)
    std::snprintf(text, sizeof text, "%d", e.key.code);
  else
    std::snprintf(text, sizeof text, "x%02X", e.key.scan);
  return text;
}

struct Seen {
  std::vector<std::string> events;
  int beeps = 0;
};

void add(Seen& seen, const DecodedInput& d) {
  for (const InputEvent& e : d.events)
    seen.events.push_back(describe(e));
  seen.beeps += d.beeps;
}

struct Case {
  std::string bytes;
  std::vector<std::string> events; // character codes in decimal, scan codes as xHH
  int beeps = 0;
};

const std::vector<Case> Cases = {
    // Cursor and editing keys, CSI and SS3, letter and tilde forms.
    {"\x1b[A", {"x48"}},
    {"\x1b[B", {"x50"}},
    {"\x1b[C", {"x4D"}},
    {"\x1b[D", {"x4B"}},
    {"\x1bOA", {"x48"}},
    {"\x1bOD", {"x4B"}},
    {"\x1b[H", {"x47"}},
    {"\x1b[F", {"x4F"}},
    {"\x1bOH", {"x47"}},
    {"\x1bOF", {"x4F"}},
    {"\x1b[1~", {"x47"}},
    {"\x1b[7~", {"x47"}},
    {"\x1b[4~", {"x4F"}},
    {"\x1b[8~", {"x4F"}},
    {"\x1b[2~", {"x52"}},
    {"\x1b[3~", {"x53"}},
    {"\x1b[5~", {"x49"}},
    {"\x1b[6~", {"x51"}},
    // Ctrl (;5), Alt (;3), Shift (;2), and rxvt's own forms.
    {"\x1b[1;5D", {"x73"}},
    {"\x1b[1;5C", {"x74"}},
    {"\x1b[1;5F", {"x75"}},
    {"\x1b[4;5~", {"x75"}},
    {"\x1b[1;5H", {"x77"}},
    {"\x1b[6;5~", {"x76"}},
    {"\x1b[5;5~", {"x84"}},
    {"\x1b[1;5A", {"x8D"}},
    {"\x1b[3;5~", {"x93"}},
    {"\x1b[1;3D", {"x9B"}},
    {"\x1b[1;2A", {"x48"}},
    {"\x1b[1;7C", {"x9D"}}, // Alt wins over Ctrl
    {"\x1bOd", {"x73"}},
    {"\x1bOc", {"x74"}},
    {"\x1b[5^", {"x84"}},
    {"\x1b[8^", {"x75"}},
    {"\x1b[a", {"x48"}},
    {"\x1b[Z", {"x0F"}},
    // Function keys.
    {"\x1bOP", {"x3B"}},
    {"\x1bOQ", {"x3C"}},
    {"\x1bOR", {"x3D"}},
    {"\x1bOS", {"x3E"}},
    {"\x1b[11~", {"x3B"}},
    {"\x1b[15~", {"x3F"}},
    {"\x1b[17~", {"x40"}},
    {"\x1b[21~", {"x44"}},
    {"\x1b[23~", {"x85"}},
    {"\x1b[24~", {"x86"}},
    {"\x1b[[A", {"x3B"}},
    {"\x1b[[E", {"x3F"}},
    {"\x1b[1;2P", {"x54"}},
    {"\x1b[15;5~", {"x62"}},
    {"\x1b[24;3~", {"x8C"}},
    {"\x1bO5P", {"x5E"}},
    // Keypad in application mode.
    {"\x1bOM", {"13"}},
    {"\x1bOp\x1bOy\x1bOk", {"48", "57", "43"}},
    // Control bytes.
    {"\r", {"13"}},
    {"\n", {"10"}}, // Ctrl+J, no Enter
    {"\r\n", {"13"}},
    {"\r\r", {"13", "13"}},
    {"\n\n", {"10", "10"}},
    {"\x7f", {"8"}},
    {"\b", {"8"}},
    {"\t", {"9"}},
    {"\x03", {"break"}},
    {"\x01\x05\x0b\x1a", {"1", "5", "11", "26"}},
    {"\x1c\x1d", {"28", "29"}},
    {std::string(1, '\0'), {"x03"}},
    // Keys with their modifiers spelt out: kitty's CSI u and xterm's modifyOtherKeys.
    {"\x1b[99;5u", {"break"}},
    {"\x1b[97;5u", {"1"}},
    {"\x1b[27;5;101~", {"5"}},
    {"\x1b[57362;5u", {"break"}},
    {"\x1b[57362u", {}},
    {"\x1b[13u", {"13"}},
    // Esc together with a key is that key with Alt; before a control byte without an Alt
    // form or another Esc, it is the Esc key.
    {"\x1bx", {"x2D"}},
    {"\x1b"
     "a\x1bZ\x1bq",
     {"x1E", "x2C", "x10"}},
    {"\x1b"
     "1\x1b"
     "0\x1b-\x1b=\x1b!",
     {"x78", "x81", "x82", "x83", "x78"}},
    {"\x1b;\x1b/\x1b`", {"x27", "x35", "x29"}},
    {"\x1b\r\x1b\x7f\x1b\t", {"x1C", "x0E", "xA5"}},
    {"\x1b x", {"120"}},
    {"\x1b\x01\x1b\x1a", {"x1E", "x2C"}}, // Ctrl+Alt+A, Ctrl+Alt+Z
    {"\x1b\x1c", {"27", "28"}},
    {"\x1b\x1b[A", {"27", "x48"}},
    {"\x1b[97;3u\x1b[27;3;49~", {"x1E", "x78"}},
    // Sequences that name no key are swallowed; decoding goes on after them.
    {"\x1b[99~x", {"120"}},
    {"\x1b[?1;2cx", {"120"}},
    {"\x1b[6;20;10tx", {"120"}},
    {"\x1b_Gi=31;OK\x1b\\x", {"120"}},
    {"\x1b[<0;10;5Mx", {"120"}},
    {"\x1b[200~x", {"120"}},
    {"\x1b[Ex", {"120"}},
    {"\x1b[Ix", {"120"}},
    {"\x1b[1 qx", {"120"}},
    {"\x1bO~x", {"120"}},
    {"\x1b[1;\x1b[B", {"x50"}},
    // Text: ASCII as it is, UTF-8 through code page 437.
    {"aZ 9~", {"97", "90", "32", "57", "126"}},
    {"\xc3\xa9", {"130"}},
    {"\xc3\xbc", {"129"}},
    {"\xc2\xa3", {"156"}},
    {"\xe2\x96\x91", {"176"}},
    {"\xe2\x98\xba", {"1"}},
    {"\xe2\x8c\x82", {"127"}},
    {"\xc2\xa0", {"255"}},
    {"\xe2\x82\xac", {}, 1},
    {"\xf0\x9f\x9a\xb2x", {"120"}, 1},
    // Bytes that are no UTF-8 come from a Latin-1 terminal.
    {"\xe9x", {"130", "120"}},
    {"\xff", {"152"}},
    {"\xc3(", {"40"}, 1},
    {"\xed\xa0\x80", {"161", "255"}, 1}, // no surrogates in UTF-8
};

void PrintTo(const Case& c, std::ostream* os) {
  for (char b : c.bytes) {
    auto u = static_cast<unsigned char>(b);
    if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      *os << hex;
    } else {
      *os << b;
    }
  }
}

class InputTable : public ::testing::TestWithParam<Case> {};

TEST_P(InputTable, DecodesWholeAndByteByByte) {
  const Case& c = GetParam();
  InputDecoder whole;
  Seen seen;
  add(seen, TerminalInput::decode(whole, c.bytes));
  EXPECT_FALSE(TerminalInput::waiting(whole));
  EXPECT_EQ(seen.events, c.events);
  EXPECT_EQ(seen.beeps, c.beeps);

  // A sequence split over reads decodes the same, as long as its bytes come in time.
  InputDecoder split;
  Seen bytewise;
  for (char b : c.bytes)
    add(bytewise, TerminalInput::decode(split, std::string_view(&b, 1)));
  EXPECT_FALSE(TerminalInput::waiting(split));
  EXPECT_EQ(bytewise.events, c.events);
  EXPECT_EQ(bytewise.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Terminal, InputTable, ::testing::ValuesIn(Cases));

TEST(InputDecoder, LoneEscapeIsTheEscKeyOnlyAfterTheWait) {
  InputDecoder d;
  Seen seen;
  add(seen, TerminalInput::decode(d, "\x1b"));
  EXPECT_TRUE(seen.events.empty());
  EXPECT_TRUE(TerminalInput::waiting(d));
  add(seen, TerminalInput::flush(d));
  EXPECT_EQ(seen.events, std::vector<std::string>{"27"});
  EXPECT_FALSE(TerminalInput::waiting(d));
}

TEST(InputDecoder, EscapeFollowedInTimeStartsASequence) {
  InputDecoder d;
  Seen seen;
  add(seen, TerminalInput::decode(d, "\x1b"));
  add(seen, TerminalInput::decode(d, "[1;5"));
  EXPECT_TRUE(TerminalInput::waiting(d));
  add(seen, TerminalInput::decode(d, "D"));
  EXPECT_EQ(seen.events, std::vector<std::string>{"x73"});
}

TEST(InputDecoder, TwoEscapesAfterTheWaitAreTwoEscKeys) {
  InputDecoder d;
  Seen seen;
  add(seen, TerminalInput::decode(d, "\x1b\x1b"));
  add(seen, TerminalInput::flush(d));
  EXPECT_EQ(seen.events, (std::vector<std::string>{"27", "27"}));
}

TEST(InputDecoder, CutSequenceIsDroppedAtTheWait) {
  for (std::string bytes : {"\x1b[", "\x1bO", "\x1b[1;5", "\x1b[["}) {
    InputDecoder d;
    Seen seen;
    add(seen, TerminalInput::decode(d, bytes));
    EXPECT_TRUE(TerminalInput::waiting(d)) << bytes;
    add(seen, TerminalInput::flush(d));
    EXPECT_TRUE(seen.events.empty()) << bytes;
    add(seen, TerminalInput::decode(d, "a"));
    EXPECT_EQ(seen.events, std::vector<std::string>{"97"}) << bytes;
  }
}

TEST(InputDecoder, CutUtf8IsTakenAsLatin1AtTheWait) {
  InputDecoder d;
  Seen seen;
  add(seen, TerminalInput::decode(d, "\xe9"));
  EXPECT_TRUE(TerminalInput::waiting(d));
  add(seen, TerminalInput::flush(d));
  EXPECT_EQ(seen.events, std::vector<std::string>{"130"});
}

TEST(InputDecoder, EndlessSequenceDoesNotPileUp) {
  InputDecoder d;
  TerminalInput::decode(d, "\x1b[");
  for (int i = 0; i < 1000; ++i)
    TerminalInput::decode(d, "1");
  EXPECT_LT(d.pending.size(), 100u);
}

TEST(InputDecoder, LineFeedRightAfterCarriageReturnIsTheSameEnter) {
  // Enter sends CR; a terminal that adds LF sends both at once. A lone LF is Ctrl+J.
  InputDecoder d;
  Seen seen;
  add(seen, TerminalInput::decode(d, "\r"));
  add(seen, TerminalInput::decode(d, "\n"));
  add(seen, TerminalInput::decode(d, "a\n"));
  EXPECT_EQ(seen.events, (std::vector<std::string>{"13", "97", "10"}));
}
} // namespace
