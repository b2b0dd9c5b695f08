#include "console/backends/common/palette.h"
#include "tests/support/image_terminal.h"
#include "tests/support/test_paths.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// rideometrics --progress in a terminal that shows images: the page's chart arrives as an
// image of the sixteen colours, in each image mode.
namespace {
struct Printed {
  int status = -1;
  std::string output;
};

// The real program on a terminal of 80x25 cells of 10x20 pixels, as the kernel tells them.
Printed printInTerminal(const std::filesystem::path& folder, const std::string& mode) {
  winsize size{25, 80, 800, 500};
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0)
      ::_exit(126);
    ::setenv("RIDEOMETRICS_GRAPHICS", mode.c_str(), 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(RIDEO_BINARY, RIDEO_BINARY, "--progress", "--rider", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Printed printed;
  char buffer[65536];
  for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
    printed.output.append(buffer, static_cast<std::size_t>(got));
  ::close(master);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    printed.status = WEXITSTATUS(status);
  return printed;
}

// Sixel gives colours in percent: within a rounding of the palette's.
bool shows(std::int32_t got, int index) {
  const Rgb want = Palette[index];
  bool close = got >= 0;
  for (auto [shift, channel] : {std::pair{16, want.r}, std::pair{8, want.g}, std::pair{0, want.b}})
    close = close && std::abs(((got >> shift) & 255) - channel) <= 3;
  return close;
}

TEST(ProgressPictures, TheChartIsAnImageWhereTheTerminalShowsThem) {
  const auto folder = TestPaths::freshFolder("progress_pictures");
  for (const char* mode : {"sixel", "kitty"}) {
    const Printed printed = printInTerminal(folder, mode);
    EXPECT_EQ(printed.status, 0) << mode;
    ImageTerminal shown(10, 20);
    shown.show(printed.output);
    EXPECT_GE(shown.images, 1) << mode;
    // Page pixel (x, y) is at terminal pixel (x * 10 / 8, y * 20 / 8) within its cell's grid:
    // the minutes' axis at x 39 (column 5) and the background beside it, the baseline at
    // y 155 (row 20).
    EXPECT_TRUE(shows(shown.at(4 * 10 + 9, 12 * 20 + 10), 7)) << mode;
    EXPECT_TRUE(shows(shown.at(4 * 10 + 2, 12 * 20 + 10), 1)) << mode;
    EXPECT_TRUE(shows(shown.at(30 * 10 + 5, 19 * 20 + 8), 7)) << mode;
    // The chart's empty cells are no image: the terminal's own blank of the page's colour.
    EXPECT_EQ(shown.at(30 * 10 + 5, 14 * 20 + 10), -1) << mode;
    // Text stays text: the title is no image.
    EXPECT_NE(printed.output.find("PROGRESS OF RIDER 2"), std::string::npos) << mode;
    EXPECT_EQ(shown.at(40 * 10 + 5, 10), -1) << mode;
  }
}
} // namespace
