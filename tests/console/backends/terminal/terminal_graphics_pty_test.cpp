// The terminal backend's start-up queries in a real pseudo-terminal: the test plays a
// terminal that answers them, or one that answers nothing.
#include "console/backends/common/host_clock.h"
#include "console/backends/terminal/terminal_backend.h"
#include "console/backends/terminal/terminal_probe.h"
#include "tests/console/backends/terminal/pty_child.h"
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
// How long the child is busy before it first reads; set before the fork.
std::chrono::milliseconds busyBeforeReading{0};

// Shows READY in text; each key shows as K<code>; 'g' turns to the graphics page with a
// yellow tick drawn over row 3; 'q' ends.
[[noreturn]] void runChild() {
  ::unsetenv("RIDEOMETRICS_GRAPHICS");
  ::setenv("TERM", "xterm", 1);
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
  // The replies, a key typed among them, and the attributes last. They are typed at once,
  // so a busy machine cannot make them later than the child's time limit: they wait in
  // the terminal until it reads.
  child.type("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\z\x1b[6;20;10t\x1b[?63;1;4c");
  ASSERT_TRUE(child.readUntil("K122/"));
  const std::size_t asked = child.output.find("\x1b[c");
  ASSERT_NE(asked, std::string::npos) << "the device attributes are asked";
  EXPECT_LT(child.output.find("\x1b_Gi=31,"), asked) << "kitty is asked too, before them";
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  EXPECT_NE(child.output.find("\x1b[3;2H\x1bP0;1;0q\"1;1;10;20"), std::string::npos)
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
  EXPECT_NE(child.output.find("\x1b[0;93;44m\xE2\x96"), std::string::npos)
      << "the tick's cell as a yellow block on blue";
  EXPECT_TRUE(child.ends());
}
} // namespace
