// The terminal backend's start-up queries in a real pseudo-terminal: the test plays a
// terminal that answers them, or one that answers nothing.
#include "console/backends/common/host_clock.h"
#include "console/backends/terminal/terminal_backend.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void show(Screen& screen, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.cell(row, static_cast<int>(i) + 1).ch = static_cast<std::uint8_t>(text[i]);
  ++screen.version;
}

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
    show(*screen, row, "K" + std::to_string(event->key.code) + "/");
    backend->present(*screen);
  }
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  Child() {
    winsize size{25, 80, 800, 500}; // cells of 10x20 pixels
    pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0)
      runChild();
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0)
      ::close(master);
  }
  bool readUntil(const std::string& needle) {
    Nanos until = HostClock::monotonicNow() + 10 * NanosPerSecond;
    while (output.find(needle) == std::string::npos) {
      Nanos left = until - HostClock::monotonicNow();
      if (left <= 0)
        return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left / 1'000'000) + 1) <= 0)
        continue;
      char bytes[4096];
      ssize_t n = ::read(master, bytes, sizeof bytes);
      if (n <= 0)
        return false;
      output.append(bytes, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  bool ends() {
    type("q");
    readUntil(std::string(1, '\0') + "never shown");
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST(TerminalGraphicsPty, ASixelTerminalsRepliesChooseImagesAndNeverArriveAsKeys) {
  Child child;
  ASSERT_TRUE(child.readUntil("\x1b[c"));
  EXPECT_NE(child.output.find("\x1b_Gi=31,"), std::string::npos) << "kitty is asked too";
  // The replies, a key typed among them, and the attributes last.
  child.type("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\z\x1b[6;20;10t\x1b[?63;1;4c");
  ASSERT_TRUE(child.readUntil("K122/"));
  child.type("g");
  ASSERT_TRUE(child.readUntil("K103/"));
  EXPECT_NE(child.output.find("\x1b[3;2H\x1bP0;1;0q\"1;1;10;20"), std::string::npos)
      << "the tick's cell as one sixel image of 10x20 pixels";
  // Nothing of the replies came as keys: only z and g were shown.
  EXPECT_EQ(child.output.find("K27/"), std::string::npos);
  EXPECT_EQ(child.output.find("K71/"), std::string::npos);
  EXPECT_TRUE(child.ends());
}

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
