// The terminal backend's start-up queries in a real pseudo-terminal: the test plays a
// terminal that answers them, or one that answers nothing.
#include "console/backends/common/host_clock.h"
#include "console/backends/common/palette.h"
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/terminal_backend.h"
#include "console/backends/terminal/terminal_probe.h"
#include "tests/console/backends/terminal/pty_child.h"
#include "tests/support/palette_terminal.h"
#include "tests/support/sixel_decoder.h"
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace rideo;

namespace {
// How long the child is busy before it first reads, and its COLORTERM (none: unset); set
// before the fork.
std::chrono::milliseconds busyBeforeReading{0};
const char* colourTerm = nullptr;

// Shows READY in text; each key shows as K<code>; 'g' turns to the graphics page with a
// yellow tick drawn over row 3; 'q' ends.
[[noreturn]] void runChild() {
  ::unsetenv("RIDEOMETRICS_GRAPHICS");
  ::setenv("TERM", "xterm", 1);
  if (colourTerm)
    ::setenv("COLORTERM", colourTerm, 1);
  else
    ::unsetenv("COLORTERM");
  auto backend = makeTerminalBackend();
  if (!backend)
    ::_exit(3);
  auto screen = std::make_unique<Screen>();
  show(*screen, 1, "READY");
  backend->present(*screen);
  std::this_thread::sleep_for(busyBeforeReading);
  for (int row = 10;; row = row < 25 ? row + 1 : 10) {
    std::optional<InputEvent> event = backend->nextEvent(std::nullopt);
    if (!event || event->kind != InputEvent::Kind::Key)
      ::_exit(4);
    if (event->key.code == 'q') {
      backend->restore();
      ::_exit(0);
    }
    if (event->key.code == 'g') {
      screen->mode = DisplayMode::Graphics;
      screen->background = 1;
      for (int y = 16; y < 24; ++y)
        screen->pixel(10, y) = 14;
      screen->cell(3, 2).graphic = true;
    }
    std::string shown = "K";
    shown.append(std::to_string(event->key.code)).append("/");
    show(*screen, row, shown);
    backend->present(*screen);
  }
}

// Raw from the start, so that what is typed before the child reads is neither echoed nor
// held for a line.
termios rawModes() {
  termios modes{};
  ::cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  return modes;
}

struct Child : PtyChild {
  explicit Child(const termios* modes = nullptr)
      : PtyChild(winsize{25, 80, 800, 500}, runChild, modes) {} // cells of 10x20 pixels
  bool ends() {
    type("q");
    readToEnd();
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// A child that reads at once, and one busy past its time limit while the replies wait.
class SixelReplies : public testing::TestWithParam<int> {};

TEST_P(SixelReplies, ChooseImagesAndNeverArriveAsKeys) {
  busyBeforeReading = std::chrono::milliseconds(GetParam());
  const termios raw = rawModes();
  Child child(&raw);
  busyBeforeReading = {};
  // The replies, a key typed among them, and the attributes last, then xterm's answer to
  // the palette's trial. They are typed at once, so a busy machine cannot make them later
  // than the child's time limit: they wait in the terminal until it reads.
  child.type("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\z\x1b[6;20;10t\x1b[?63;1;4c"
             "\x1b]4;4;rgb:0000/0000/abab\x1b\\\x1b[?63;1;4c");
  ASSERT_TRUE(child.readUntil("K122/"));
  const std::size_t asked = child.output.find("\x1b[c");
  ASSERT_NE(asked, std::string::npos) << "the device attributes are asked";
  EXPECT_LT(child.output.find("\x1b_Gi=31,"), asked) << "kitty is asked too, before them";
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  // The picture may follow the key's line in a later read.
  EXPECT_TRUE(child.readUntil("\x1b[3;2H\x1bP0;1;0q\"1;1;10;20"))
      << "the tick's cell as one sixel image of 10x20 pixels";
  // Nothing of the replies came as keys: only z and g were shown.
  EXPECT_EQ(child.output.find("K27/"), std::string::npos);
  EXPECT_EQ(child.output.find("K71/"), std::string::npos);
  EXPECT_TRUE(child.ends());
}

INSTANTIATE_TEST_SUITE_P(TerminalGraphicsPty, SixelReplies,
                         testing::Values(0, 2 * TerminalProbe::Limit / 1'000'000),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? "ReadAtOnce" : "ReadAfterTheTimeLimit";
                         });

TEST(TerminalGraphicsPty, ATerminalThatAnswersNothingGetsSymbolsAfterTheTimeLimit) {
  Child child;
  ASSERT_TRUE(child.readUntil("READY"));
  const Nanos start = HostClock::monotonicNow();
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  EXPECT_LT(HostClock::monotonicNow() - start, 2 * NanosPerSecond);
  EXPECT_EQ(child.output.find("\x1bP"), std::string::npos);
  EXPECT_TRUE(child.readUntil("\x1b[0;93;44m\xE2\x96"))
      << "the tick's cell as a yellow block on blue";
  EXPECT_TRUE(child.ends());
}
} // namespace

namespace {
std::int32_t packed(Rgb c) {
  return c.r << 16 | c.g << 8 | c.b;
}

// A colour as a sixel image carries it: each channel in percent.
std::int32_t throughSixel(std::int32_t colour) {
  std::int32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int percent = (((colour >> shift) & 255) * 100 + 127) / 255;
    out |= ((percent * 255 + 50) / 100) << shift;
  }
  return out;
}

// The SGR colours in force where `text` is drawn: the terminal's colour numbers of its
// foreground and background, from the last SGR before it.
std::pair<int, int> sgrNumbersBefore(const std::string& out, const std::string& text) {
  const std::size_t at = out.find(text);
  const std::size_t sgr = out.rfind("\x1b[0;", at);
  const std::size_t end = out.find('m', sgr);
  int fg = -1, bg = -1;
  std::size_t from = sgr + 4;
  while (from < end) {
    const std::size_t semi = std::min(out.find(';', from), end);
    const int value = std::stoi(out.substr(from, semi - from));
    if (value >= 30 && value <= 37)
      fg = value - 30;
    else if (value >= 90 && value <= 97)
      fg = value - 90 + 8;
    else if (value >= 40 && value <= 47)
      bg = value - 40;
    from = semi + 1;
  }
  return {fg, bg};
}

// xterm -ti vt340: sixel, its cell size, and a palette that takes OSC 4 and answers it.
struct PaletteChild : Child {
  PaletteTerminal palette;
  explicit PaletteChild(bool answersColours) : Child(&raw) {
    type("\x1b[6;20;10t\x1b[?63;1;4c");
    EXPECT_TRUE(readUntil("\x1b]4;4;?\x1b\\\x1b[c")) << "the palette is tried";
    palette.show(output);
    type((answersColours ? palette.answers : "") + "\x1b[?63;1;4c");
  }
  static inline const termios raw = rawModes();
};

TEST(TerminalGraphicsPty, BesideSixelImagesTextCellsShowThePagesColoursUntilTheEnd) {
  PaletteChild child(true);
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  child.palette.show(child.output);
  const std::size_t image = child.output.find("\x1b[3;2H\x1bP");
  ASSERT_NE(image, std::string::npos) << "the tick's cell as an image";
  // The text's colours as the terminal shows them are the page's white on its blue, as a
  // sixel image carries them.
  const auto [fg, bg] = sgrNumbersBefore(child.output, "K103/");
  ASSERT_GE(fg, 0);
  ASSERT_GE(bg, 0);
  EXPECT_EQ(child.palette.colours[fg], throughSixel(packed(Palette[7])));
  EXPECT_EQ(child.palette.colours[bg], throughSixel(packed(Palette[1])));
  // The image's blue beside the tick is the blue the text cells are told.
  const std::optional<SixelImage> tick = SixelDecoder::decode(child.output.substr(image));
  ASSERT_TRUE(tick);
  EXPECT_EQ(tick->at(8, 10), child.palette.colours[bg]);
  EXPECT_EQ(tick->at(3, 10), throughSixel(packed(Palette[14])));
  const std::size_t set = child.output.rfind("\x1b]4;");
  EXPECT_TRUE(child.ends());
  // Put back as the very last thing, after the screen was left.
  child.palette.show(child.output.substr(set + 1));
  EXPECT_EQ(child.palette.colours, PaletteTerminal::Defaults);
  EXPECT_TRUE(
      child.output.ends_with("\x1b[?1049l" + std::string(CellColourChoice::paletteReset())));
}

TEST(TerminalGraphicsPty, TheSignalsThatEndTheProgramPutThePaletteBack) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    PaletteChild child(true);
    child.type("g");
    ASSERT_TRUE(child.readUntil("K103/"));
    ::kill(child.pid, sig);
    child.readToEnd();
    child.palette.show(child.output);
    EXPECT_EQ(child.palette.colours, PaletteTerminal::Defaults) << strsignal(sig);
    EXPECT_TRUE(child.output.ends_with(CellColourChoice::paletteReset())) << strsignal(sig);
  }
}

// A terminal that does not answer the colour asked back may not have taken it: its own
// colours come back at once, and the graphics page, text and all, is drawn as images.
TEST(TerminalGraphicsPty, WithoutThePaletteTheWholeGraphicsPageIsAnImage) {
  PaletteChild child(false);
  child.type("g");
  ASSERT_TRUE(child.readUntil("\x1b[1;1H\x1bP0;1;0q\"1;1;800;500"));
  ASSERT_TRUE(child.readUntil("\x1b\\"));
  child.palette.show(child.output);
  EXPECT_EQ(child.palette.colours, PaletteTerminal::Defaults);
  EXPECT_EQ(child.output.find("K103/"), std::string::npos) << "its text is in the image";
  const std::optional<SixelImage> page =
      SixelDecoder::decode(child.output.substr(child.output.find("\x1b[1;1H\x1bP")));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->at(400, 250), throughSixel(packed(Palette[1])));
  EXPECT_TRUE(child.ends());
  EXPECT_FALSE(child.output.ends_with(CellColourChoice::paletteReset()));
}

TEST(TerminalGraphicsPty, WhereTheTerminalTakes24BitsTheCellsAreToldThemAndNoPaletteIsSet) {
  const termios raw = rawModes();
  colourTerm = "truecolor";
  Child child(&raw);
  colourTerm = nullptr;
  child.type("\x1b[6;20;10t\x1b[?63;1;4c");
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  // The text's white on the page's blue, from the last colours set before it.
  const std::string rgb = "\x1b[0;38;2;171;171;171;48;2;0;0;171m";
  const std::size_t text = child.output.find("K103/");
  EXPECT_EQ(child.output.substr(child.output.rfind("\x1b[0;", text), rgb.size()), rgb);
  // The picture may follow the text in a later read.
  EXPECT_TRUE(child.readUntil("\x1b[3;2H\x1bP"));
  EXPECT_TRUE(child.ends());
  EXPECT_EQ(child.output.find("\x1b]"), std::string::npos);
}
} // namespace
