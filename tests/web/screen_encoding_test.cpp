/*
 * Checks the messages that carry the screen, tones and glyphs to the phone's page, and the parsing
 * of key names and listening addresses. Screen messages are tested as round trips: whole() is
 * applied to a fresh screen, changes() to a copy of the screen it started from, and the result
 * must look like the source. Sizes and byte offsets are checked as well, so a change of layout has
 * to be made here too.
 */
#include "web/key_names.h"
#include "web/screen_encoding.h"
#include "web/serve_address.h"
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace rideo;

namespace {
// The screen holds 640 by 200 pixels besides its cells, so it is kept on the heap.
std::unique_ptr<Screen> screenWith(const std::function<void(Screen&)>& change) {
  auto screen = std::make_unique<Screen>();
  change(*screen);
  return screen;
}

// Leaves out the version, so two screens are equal here when they show the same.
bool sameShown(const Screen& a, const Screen& b) {
  return a.mode == b.mode && a.background == b.background && a.cursorRow == b.cursorRow &&
         a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
         a.cells == b.cells && a.pixels == b.pixels;
}

// Uses values at the edges: the cursor in column 81, one past the last, a foreground above 15, and
// a character above 127. The pixels run diagonally, starting again at the top every 200 columns,
// and go through all 16 colours.
TEST(ScreenEncoding, TheWholeScreenReadsBackAsItWas) {
  const auto screen = screenWith([](Screen& s) {
    s.mode = DisplayMode::Graphics;
    s.background = 1;
    s.cursorRow = 25;
    s.cursorColumn = 81;
    s.cursorVisible = true;
    s.cell(1, 1) = {'R', 15, 1, false};
    s.cell(25, 80) = {0xDB, 31, 7, false};
    for (int x = 0; x < Screen::Width; ++x)
      s.pixel(x, x % Screen::Height) = static_cast<std::uint8_t>(x % 16);
  });
  const std::string message = ScreenEncoding::whole(*screen);
  EXPECT_EQ(message.size(), ScreenEncoding::WholeBytes);
  EXPECT_EQ(message[0], 'W');
  auto read = std::make_unique<Screen>();
  ScreenEncoding::apply(*read, message);
  EXPECT_TRUE(sameShown(*read, *screen));
}

// A change message has 1 byte of kind, 5 of screen state, 2 for the number of cell runs, 4 per run
// plus 3 per cell, 2 for the number of pixel blocks, and 34 per block. A block is 8x8 pixels at 4
// bits each, 32 bytes, after a 2-byte position. One changed cell thus takes 17 bytes. In "two
// runs" the unchanged cell between is not sent. All pixels take 68010 bytes; all cells would add
// over 6000, and then the whole screen is sent instead.
TEST(ScreenEncoding, OnlyWhatChangedAndAtMostTheWhole) {
  const auto before = screenWith([](Screen& s) { s.mode = DisplayMode::Graphics; });
  // Each row: a change, the kind of message it makes, and its size (0: no message).
  const struct {
    const char* what;
    std::function<void(Screen&)> change;
    char kind;
    std::size_t size;
  } cases[] = {
      {"nothing", [](Screen&) {}, 0, 0},
      {"the cursor", [](Screen& s) { s.cursorVisible = true; }, 'C', 1 + 5 + 2 + 2},
      {"one cell", [](Screen& s) { s.cell(3, 4).ch = 'A'; }, 'C', 1 + 5 + 2 + 4 + 3 + 2},
      {"two runs", [](Screen& s) { s.cell(1, 1).ch = s.cell(1, 3).ch = 'B'; }, 'C',
       1 + 5 + 2 + 2 * (4 + 3) + 2},
      {"one pixel", [](Screen& s) { s.pixel(639, 199) = 4; }, 'C', 1 + 5 + 2 + 2 + 2 + 32},
      {"a 16x8 box of pixels",
       [](Screen& s) {
         for (int x = 8; x < 24; ++x)
           s.pixel(x, 9) = 2;
       },
       'C', 1 + 5 + 2 + 2 + 2 * (2 + 32)},
      {"every pixel", [](Screen& s) { s.pixels.fill(3); }, 'C', 1 + 5 + 2 + 2 + 2000 * (2 + 32)},
      {"every cell and pixel",
       [](Screen& s) {
         s.pixels.fill(3);
         s.cells.fill({'#', 2, 1, false});
       },
       'W', ScreenEncoding::WholeBytes},
  };
  for (const auto& c : cases) {
    auto after = std::make_unique<Screen>(*before);
    c.change(*after);
    const std::string message = ScreenEncoding::changes(*before, *after);
    EXPECT_EQ(message.size(), c.size) << c.what;
    // No message means no kind to check and nothing to apply.
    if (message.empty())
      continue;
    EXPECT_EQ(message[0], c.kind) << c.what;
    // Changes make sense only on top of the screen they were measured from.
    auto read = std::make_unique<Screen>(*before);
    ScreenEncoding::apply(*read, message);
    EXPECT_TRUE(sameShown(*read, *after)) << c.what;
  }
}

// After the kind come the sender's time as a double, a 2-byte count, and three doubles per tone:
// pitch, start and length in nanoseconds. The first tone so begins at byte 11 and the second at
// 35. The page can set the start against the sender's time: 5.0 s against 4.9 s is 0.1 s ahead.
TEST(ScreenEncoding, TonesGoAheadOnTheProgramsClock) {
  const ScheduledTone click{1000, 1000.0, true, 5'000'000'000, 58};
  const ScheduledTone pause{20000, 20000.0, false, 5'100'000'000, 10};
  const ScheduledTone tones[] = {click, pause};
  const std::string message = ScreenEncoding::tones(tones, 4'900'000'000);
  ASSERT_EQ(message.size(), 1 + 8 + 2 + 2 * 24u);
  // Copied out because the doubles lie at odd offsets, where reading them through a pointer would
  // be undefined.
  const auto number = [&](std::size_t at) {
    double value;
    std::memcpy(&value, message.data() + at, sizeof value);
    return value;
  };
  EXPECT_EQ(message[0], 'T');
  EXPECT_EQ(number(1), 4.9e9);
  EXPECT_EQ(message[9], 2);
  EXPECT_EQ(number(11), 1000.0);
  EXPECT_EQ(number(19), 5e9);
  EXPECT_EQ(number(27), static_cast<double>(stepsToNanos(58)));
  EXPECT_EQ(number(35), 0.0); // a silent pause
  const std::string quiet = ScreenEncoding::silence(6'000'000'000, 5'500'000'000);
  ASSERT_EQ(quiet.size(), 17u);
  EXPECT_EQ(quiet[0], 'S');
}

// The parts follow each other: 256 glyphs of 8 bytes, 16 colours of 3 bytes, then a 2-byte
// character for each code. The palette therefore starts at byte 2049 and the text at 2097.
TEST(ScreenEncoding, TheGlyphMessageCarriesFontPaletteAndText) {
  const std::string glyphs = ScreenEncoding::glyphs();
  ASSERT_EQ(glyphs.size(), 1 + 256 * 8 + 16 * 3 + 256 * 2u);
  EXPECT_EQ(glyphs[0], 'G');
  EXPECT_EQ(static_cast<unsigned char>(glyphs[1 + 2048 + 15 * 3]), 0xFF); // white
  const std::size_t text = 1 + 2048 + 48;
  EXPECT_EQ(glyphs[text + 'A' * 2], 'A');
  // 0xDB, the full block, as U+2588.
  EXPECT_EQ(static_cast<unsigned char>(glyphs[text + 0xDB * 2]), 0x88);
  // The low byte goes first: 0x88, then 0x25.
  EXPECT_EQ(static_cast<unsigned char>(glyphs[text + 0xDB * 2 + 1]), 0x25);
}

// The fourth message ends before its run count. The fifth has one run starting at 0x07D0, cell
// 2000, where the last is 1999, and its cell bytes are absent as well. The last is one byte too
// long. The lengths 6 and 12 are given because the zeros would otherwise end the text.
TEST(ScreenEncoding, MalformedMessagesAreRefused) {
  auto screen = std::make_unique<Screen>();
  for (const std::string& message :
       {std::string(), std::string("X"), std::string("W"), std::string("C\0\0\0\0\0", 6),
        std::string("C\0\0\0\0\0\1\0\xD0\7\1\0", 12), ScreenEncoding::whole(*screen) + "x"})
    EXPECT_THROW(ScreenEncoding::apply(*screen, message), std::invalid_argument) << message.size();
}

// A single character is taken if code page 437 has it, so é becomes 0x82 while € gives nothing.
// Names are case-sensitive, and control characters, longer unknown words and a cut-off UTF-8
// sequence give no key.
TEST(KeyNames, ThePagesKeyNames) {
  const struct {
    std::string_view name;
    std::optional<Key> key;
  } cases[] = {
      {"Enter", Keys::Enter},      {"Escape", Keys::Escape},    {"Backspace", Keys::Backspace},
      {"1", Keys::character('1')}, {"7", Keys::character('7')}, {"S", Keys::character('S')},
      {"x", Keys::character('x')}, {" ", Keys::character(' ')}, {"é", Keys::character(0x82)},
      {"F2", Keys::function(2)},   {"ArrowUp", Keys::Up},       {"", std::nullopt},
      {"12", std::nullopt},        {"\x7f", std::nullopt},      {"\n", std::nullopt},
      {"€", std::nullopt},         {"enter", std::nullopt},     {"/etc/passwd", std::nullopt},
      {"\xC3", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
}

TEST(ServeAddress, WhereTheServerListens) {
  const struct {
    std::string_view text;
    std::optional<ServeAddress> where;
  } cases[] = {
      {"", ServeAddress{}},
      {"8080", ServeAddress{"127.0.0.1", 8080}},
      {"0.0.0.0:8377", ServeAddress{"0.0.0.0", 8377}},
      {"192.168.1.20:1", ServeAddress{"192.168.1.20", 1}},
      {"[::1]:65535", ServeAddress{"::1", 65535}},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"80a", std::nullopt},
      {"localhost:80", std::nullopt},
      {"::1:80", std::nullopt},
      {"1.2.3:80", std::nullopt},
      {"127.0.0.1:", std::nullopt},
      {":80", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseServeAddress(c.text), c.where) << c.text;
  EXPECT_EQ(serveUrl({"0.0.0.0", 8377}), "http://0.0.0.0:8377/");
  EXPECT_EQ(serveUrl({"::1", 80}), "http://[::1]:80/");
}

// A particular address is kept as it is. For a listen-on-all address an IPv4 one is preferred,
// then, for "::" only, an IPv6 one that is not link-local (fe80). If none fits, the listening
// address comes back unchanged.
TEST(ServeAddress, WhereAPhoneReachesIt) {
  const std::vector<std::string> both = {"fe80::1c2:3ff:fe44:5566", "2001:db8::7", "192.168.1.20",
                                         "10.0.0.3"};
  const struct {
    std::string listening;
    std::vector<std::string> own;
    std::string reached;
  } cases[] = {
      {"127.0.0.1", both, "127.0.0.1"},
      {"192.168.1.20", both, "192.168.1.20"},
      {"::1", both, "::1"},
      {"0.0.0.0", both, "192.168.1.20"},
      {"::", both, "192.168.1.20"},
      {"::", {"fe80::1c2:3ff:fe44:5566", "2001:db8::7"}, "2001:db8::7"},
      {"::", {"fe80::1c2:3ff:fe44:5566"}, "::"},
      {"0.0.0.0", {"2001:db8::7"}, "0.0.0.0"},
      {"0.0.0.0", {}, "0.0.0.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reachableAddress(c.listening, c.own), c.reached) << c.listening;
}
} // namespace
