/*
 * Checks how a terminal's answers to start-up queries are told apart from typed keys, and what
 * they say about its image support. Each table row goes through the decoder twice, whole and one
 * byte at a time, and both runs must agree. Decoded events become key codes, while decoded replies
 * go to the probe until it reports that the attributes have arrived. The later tests look at the
 * query text, the waiting time for a cut reply, overlong replies, colour answers and the
 * environment variables.
 */
#include "console/backends/terminal/terminal_probe.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace rideo;

namespace {
struct Case {
  std::string name;
  std::string bytes; // what the terminal sends back
  bool done;
  bool answered, sixel, kitty;
  // The window report gives the height first: "\x1b[6;17;9t" means a cell 9 wide and 17 high. Both
  // stay 0 when no such report came.
  int cellWidth, cellHeight;
  // A key with no character code is listed as 0x100 plus its scan code, so the up arrow, scan
  // 0x48, appears as 0x148.
  std::vector<int> keys; // the codes of the keys among them
};

// Sixel depends on a whole attribute equal to 4: "?62;4" has it, while "?64;14;24" does not. A row
// whose attributes never arrive expects done and answered to be false, even if other bytes were
// decoded.
const std::vector<Case> Cases = {
    {"xterm -ti vt340",
     "\x1b[6;17;9t\x1b[?63;1;2;4;6;9;15;22c",
     true,
     true,
     true,
     false,
     9,
     17,
     {}},
    {"xterm without sixel",
     "\x1b[6;13;6t\x1b[?64;1;2;6;9;15;18;21;22c",
     true,
     true,
     false,
     false,
     6,
     13,
     {}},
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, true, false, true, 10, 20, {}},
    {"a terminal that refuses the image",
     "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c",
     true,
     true,
     false,
     false,
     0,
     0,
     {}},
    {"a plain VT100", "\x1b[?1;2c", true, true, false, false, 0, 0, {}},
    {"attribute 4 only as part of a number", "\x1b[?64;14;24c", true, true, false, false, 0, 0, {}},
    {"keys typed before the replies",
     "ab\x1b[A\x1b[?62;4c",
     true,
     true,
     true,
     false,
     0,
     0,
     {'a', 'b', 0x148}},
    {"keys typed after the attributes",
     "\x1b[?62c\x1b[?62;4cq",
     true,
     true,
     false,
     false,
     0,
     0,
     {'q'}},
    {"another window report is no key",
     "\x1b[8;25;80t\x1b[?62c",
     true,
     true,
     false,
     false,
     0,
     0,
     {}},
    {"secondary attributes are not the attributes",
     "\x1b[>41;4;0c",
     false,
     false,
     false,
     false,
     0,
     0,
     {}},
    {"kitty's reply ended by BEL", "\x1b_Gi=31;OK\a\x1b[?62c", true, true, false, true, 0, 0, {}},
    {"kitty's reply cut short by a key",
     "\x1b_Gi=31;O\rx",
     false,
     false,
     false,
     false,
     0,
     0,
     {13, 'x'}},
    {"kitty's reply cut short by the next reply",
     "\x1b_Gi=31;O\x1b[?62c",
     true,
     true,
     false,
     false,
     0,
     0,
     {}},
    {"kitty's reply cut short at the wait", "\x1b_Gi=31;O", false, false, false, false, 0, 0, {}},
    {"no answer yet", "x", false, false, false, false, 0, 0, {'x'}},
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

// The replies as the backend takes them: until the attributes come.
struct Probe {
  TerminalReplies replies;
  bool done = false;
  std::vector<int> keys;
  // Keys are collected even after the probe is done, because what the user types around the
  // replies must not be lost.
  void take(const DecodedInput& decoded) {
    for (const InputEvent& e : decoded.events)
      keys.push_back(e.key.code != 0 ? e.key.code : 0x100 + e.key.scan);
    // Once done is set, later replies are ignored. With "\x1b[?62c\x1b[?62;4c" the first answer
    // ends the probe, so sixel stays false in spite of the 4 in the second.
    for (const TerminalReply& r : decoded.replies)
      if (!done)
        done = TerminalProbe::take(replies, r);
  }
};

void expectCase(const Probe& p, const Case& c) {
  EXPECT_EQ(p.done, c.done);
  EXPECT_EQ(p.replies.attributesAnswered, c.answered);
  EXPECT_EQ(p.replies.sixel, c.sixel);
  EXPECT_EQ(p.replies.kitty, c.kitty);
  EXPECT_EQ(p.replies.reportedCellWidth, c.cellWidth);
  EXPECT_EQ(p.replies.reportedCellHeight, c.cellHeight);
  EXPECT_EQ(p.keys, c.keys);
}

class ProbeTable : public ::testing::TestWithParam<Case> {};

// Reads may split a reply at any byte, so the same input must give the same result in one piece
// and in single bytes. Each run has its own decoder, since a decoder carries unfinished bytes from
// call to call.
TEST_P(ProbeTable, RepliesWholeAndByteByByte) {
  const Case& c = GetParam();
  InputDecoder wholeDecoder;
  Probe whole;
  whole.take(TerminalInput::decode(wholeDecoder, c.bytes));
  // The flush stands for the end of the wait: an unfinished "\x1b_Gi=31;O" is dropped here and
  // must not come out as keys.
  whole.take(TerminalInput::flush(wholeDecoder));
  expectCase(whole, c);

  InputDecoder bytesDecoder;
  Probe bytes;
  for (char b : c.bytes)
    bytes.take(TerminalInput::decode(bytesDecoder, std::string_view(&b, 1)));
  bytes.take(TerminalInput::flush(bytesDecoder));
  expectCase(bytes, c);
}

INSTANTIATE_TEST_SUITE_P(Terminal, ProbeTable, ::testing::ValuesIn(Cases));

// The attributes query has to be last because its answer ends the probe; an answer arriving after
// it would be ignored.
TEST(TerminalProbe, TheAttributesComeLastAndKittyOnlyWhenAsked) {
  EXPECT_EQ(TerminalProbe::queries(false), "\x1b[16t\x1b[c");
  const std::string all = TerminalProbe::queries(true);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with the graphics query.
  EXPECT_EQ(all.rfind("\x1b_G", 0), 0u);
  EXPECT_NE(all.find("a=q"), std::string::npos);
  EXPECT_EQ(all.substr(all.size() - 3), "\x1b[c");
}

TEST(TerminalProbe, AReplyCutBetweenReadsWaitsLongerThanAnEscape) {
  InputDecoder d;
  TerminalInput::decode(d, "\x1b");
  // A lone Esc may be the key itself, so it is held briefly. Once "_G" follows, it can only be a
  // reply in progress, and a longer wait is right.
  EXPECT_EQ(TerminalInput::patience(d), TerminalInput::EscapeWait);
  TerminalInput::decode(d, "_Gi=31;");
  EXPECT_TRUE(TerminalInput::waiting(d));
  EXPECT_GT(TerminalInput::patience(d), TerminalInput::EscapeWait);
  const DecodedInput rest = TerminalInput::decode(d, "OK\x1b\\");
  ASSERT_EQ(rest.replies.size(), 1u);
  EXPECT_EQ(rest.replies[0].body, "Gi=31;OK");
  EXPECT_TRUE(rest.events.empty());
}

TEST(TerminalProbe, AnEndlessReplyPassesWithoutPilingUpOrBeingTyped) {
  InputDecoder d;
  std::vector<InputEvent> events;
  TerminalInput::decode(d, "\x1b_G");
  // 3000 rounds of 3 bytes make 9000 bytes of reply, yet fewer than 2000 may remain pending. The
  // excess is discarded without becoming key events.
  for (int i = 0; i < 3000; ++i) {
    const DecodedInput part = TerminalInput::decode(d, "abc");
    events.insert(events.end(), part.events.begin(), part.events.end());
  }
  EXPECT_LT(d.pending.size(), 2000u);
  // These bytes are Esc, backslash and x: the first two close the overlong reply, and the x after
  // them must be read as a key again.
  const DecodedInput end = TerminalInput::decode(d, "\x1b\\x");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(end.replies.empty()) << "too long to be an answer";
  ASSERT_EQ(end.events.size(), 1u);
  EXPECT_EQ(end.events[0].key.code, 'x');
}

// xterm answers a colour asked with BEL or ST; Esc ] that starts no such answer is Alt+].
TEST(TerminalProbe, AColoursAnswerIsAReplyWholeOrInPartsAndNeverKeys) {
  struct Case {
    std::string bytes;
    std::size_t replies;
    std::vector<int> keys;
  };
  // The last row gives 0x11B because Alt+] has no character code and scan 0x1B; the x after it
  // remains a key of its own.
  const std::vector<Case> cases = {
      {"\x1b]4;4;rgb:0000/0000/aaaa\x1b\\", 1, {}},
      {"\x1b]4;4;rgb:0000/0000/aaaa\x07q", 1, {'q'}},
      {"\x1b]4;4;rgb:0000/00", 0, {}}, // cut short at the wait: dropped
      {"\x1b]x", 0, {0x11B, 'x'}},
  };
  for (const Case& c : cases)
    for (bool byteByByte : {false, true}) {
      InputDecoder d;
      DecodedInput all;
      // Joins the parts in order, so that the checks below are the same for one call and for many.
      auto add = [&](const DecodedInput& part) {
        all.events.insert(all.events.end(), part.events.begin(), part.events.end());
        all.replies.insert(all.replies.end(), part.replies.begin(), part.replies.end());
      };
      if (byteByByte)
        for (char b : c.bytes)
          add(TerminalInput::decode(d, std::string(1, b)));
      else
        add(TerminalInput::decode(d, c.bytes));
      if (TerminalInput::waiting(d))
        add(TerminalInput::flush(d));
      ASSERT_EQ(all.replies.size(), c.replies) << c.bytes;
      if (c.replies > 0) {
        EXPECT_EQ(all.replies[0].opener, ']');
        EXPECT_EQ(all.replies[0].body, "4;4;rgb:0000/0000/aaaa");
      }
      std::vector<int> keys;
      for (const InputEvent& e : all.events)
        keys.push_back(e.key.code != 0 ? e.key.code : 0x100 + e.key.scan);
      EXPECT_EQ(keys, c.keys) << c.bytes << byteByByte;
    }
}

// The arrays end in a null pointer like the process environment. TMUX alone marks a multiplexer
// here, as TERM names a plain xterm; the next case shows that a TERM starting with "screen" is
// enough without it.
TEST(TerminalProbe, EnvironmentNamesTheMultiplexerAndTheOverride) {
  char term[] = "TERM=xterm-256color", tmux[] = "TMUX=/tmp/tmux-1/default,1,0",
       graphics[] = "RIDEOMETRICS_GRAPHICS=blocks";
  char* inTmux[] = {term, tmux, graphics, nullptr};
  GraphicsEnvironment e = TerminalProbe::environment(inTmux);
  EXPECT_TRUE(e.multiplexer);
  EXPECT_FALSE(e.linuxConsole);
  EXPECT_EQ(e.requested, "blocks");

  char screenTerm[] = "TERM=screen.xterm-256color";
  char* inScreen[] = {screenTerm, nullptr};
  EXPECT_TRUE(TerminalProbe::environment(inScreen).multiplexer);

  char linuxTerm[] = "TERM=linux";
  char* console[] = {linuxTerm, nullptr};
  e = TerminalProbe::environment(console);
  EXPECT_TRUE(e.linuxConsole);
  EXPECT_FALSE(e.multiplexer);

  char kittyTerm[] = "TERM=xterm-kitty";
  char* kitty[] = {kittyTerm, nullptr};
  EXPECT_EQ(TerminalProbe::environment(kitty).known, KnownImages::Kitty);
  char footTerm[] = "TERM=foot";
  char* foot[] = {footTerm, nullptr};
  EXPECT_EQ(TerminalProbe::environment(foot).known, KnownImages::Sixel);
  char plainTerm[] = "TERM=xterm";
  char* plain[] = {plainTerm, nullptr};
  EXPECT_EQ(TerminalProbe::environment(plain).known, KnownImages::None);
}
} // namespace
