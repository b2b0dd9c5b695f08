#include "console/backends/common/palette.h"
#include "tests/support/image_terminal.h"
#include "tests/support/test_paths.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace rideo;

// rideometrics --progress in a terminal that shows images: the page's chart arrives as an
// image of the sixteen colours, in each image mode.
namespace {
struct Printed {
  int status = -1;
  std::string output;
};

// The real program on a terminal of 80x25 cells of 10x20 pixels, as the kernel tells them,
// with TERM=xterm and `environment` over the rest; `answers` are typed once the terminal
// is asked for its device attributes, as a terminal answers.
Printed printInTerminal(const std::filesystem::path& folder,
                        const std::vector<std::string>& environment, const std::string& answers) {
  winsize size{25, 80, 800, 500};
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0)
      ::_exit(126);
    for (const char* name : {"RIDEOMETRICS_GRAPHICS", "COLORTERM"})
      ::unsetenv(name);
    ::setenv("TERM", "xterm", 1);
    for (const std::string& entry : environment)
      ::putenv(const_cast<char*>(entry.c_str()));
    ::execl(RIDEO_BINARY, RIDEO_BINARY, "--progress", "--rider", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Printed printed;
  char buffer[65536];
  bool answered = answers.empty();
  for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) {
    printed.output.append(buffer, static_cast<std::size_t>(got));
    if (!answered && printed.output.find("\x1b[c") != std::string::npos)
      answered = ::write(master, answers.data(), answers.size()) > 0;
  }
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
    const Printed printed = printInTerminal(
        folder, {std::string("RIDEOMETRICS_GRAPHICS=") + mode, "COLORTERM=truecolor"}, "");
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
    // The chart's empty cells are no image: the terminal's own blank of the page's colour,
    // told in 24 bits as the image has it.
    EXPECT_EQ(shown.at(30 * 10 + 5, 14 * 20 + 10), -1) << mode;
    const std::int32_t blue = shown.at(4 * 10 + 2, 12 * 20 + 10);
    EXPECT_NE(printed.output.find(";48;2;0;0;" + std::to_string(blue & 255) + "m"),
              std::string::npos)
        << mode;
    // Text stays text: the title is no image.
    EXPECT_NE(printed.output.find("PROGRESS OF RIDER 2"), std::string::npos) << mode;
    EXPECT_EQ(shown.at(40 * 10 + 5, 10), -1) << mode;
  }
}

// Unset, the mode is the terminal's answer, as in the program. xterm -ti vt340 takes no
// 24-bit colour by its name, and a palette set for a page left behind would be put back
// at once: the page's text goes in the image too, but for its last row, where the prompt
// comes back.
TEST(ProgressPictures, TheTerminalIsAskedWhatItShows) {
  const auto folder = TestPaths::freshFolder("progress_pictures_asked");
  const Printed sixel = printInTerminal(folder, {}, "\x1b[6;20;10t\x1b[?63;1;2;4;6;9;15;22c");
  EXPECT_EQ(sixel.status, 0);
  EXPECT_NE(sixel.output.find("\x1b[16t\x1b[c"), std::string::npos);
  EXPECT_EQ(sixel.output.find("\x1b]4;"), std::string::npos) << "no palette is set";
  ImageTerminal shown(10, 20);
  shown.show(sixel.output);
  EXPECT_EQ(shown.images, 1);
  EXPECT_TRUE(shows(shown.at(4 * 10 + 9, 12 * 20 + 10), 7));
  EXPECT_TRUE(shows(shown.at(30 * 10 + 5, 14 * 20 + 10), 1)) << "an empty cell";
  EXPECT_TRUE(shows(shown.at(0, 10), 1)) << "beside the title";
  EXPECT_EQ(sixel.output.find("PROGRESS OF RIDER 2"), std::string::npos);
  EXPECT_EQ(shown.at(5, 24 * 20 + 10), -1) << "the last row";

  // A terminal without images gets the symbols, its own colours and no image.
  const Printed vt100 = printInTerminal(folder, {}, "\x1b[?1;2c");
  EXPECT_EQ(vt100.status, 0);
  EXPECT_EQ(vt100.output.find("\x1bP"), std::string::npos);
  EXPECT_NE(vt100.output.find("PROGRESS OF RIDER 2"), std::string::npos);
  EXPECT_NE(vt100.output.find("\x1b[0;97;44m"), std::string::npos);
}
} // namespace
