/*
 * Feeds argument lists to parseCommandLine and compares the CommandLine it returns, first for
 * lists with '--progress' that must be accepted, then for lists that must be refused. Accepted
 * rows check mode, rider, PNG file and display together; refused rows check only the error text,
 * word for word. An empty error stands for success.
 */
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
TEST(ProgressCommandLine, TakesTheProgressOptionsAndRefusesTheRest) {
  struct Taken {
    std::vector<std::string_view> arguments;
    std::optional<int> rider;
    std::string png;
    Display display;
  };
  // Options may stand before or after '--progress'. The word after '--png' is its value even when
  // it starts with a dash, and '--home' leaves the display at Either.
  const Taken taken[] = {
      {{"--progress"}, std::nullopt, "", Display::Either},
      {{"--home", "--progress", "--rider", "7"}, 7, "", Display::Either},
      {{"--png", "out.png", "--progress", "--rider", "1"}, 1, "out.png", Display::Either},
      {{"--progress", "--png", "-odd name.png"}, std::nullopt, "-odd name.png", Display::Either},
      {{"--progress", "--window", "--home"}, std::nullopt, "", Display::Window},
  };
  for (const Taken& t : taken) {
    const CommandLine line = parseCommandLine(t.arguments);
    // The failure label reads the first argument, so no row in either table may have an empty
    // list.
    EXPECT_EQ(line.error, "") << t.arguments[0];
    EXPECT_EQ(line.mode, RunMode::Progress);
    EXPECT_EQ(line.rider, t.rider);
    EXPECT_EQ(line.pngFile, t.png);
    EXPECT_EQ(line.display, t.display);
  }
  struct Refused {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  // Slot '01' is refused though its value is 1, and 8 lies just past the range. A control
  // character is quoted as visible text: the byte 0x1B becomes the four characters \x1B.
  const Refused refused[] = {
      {{"--rider", "2"},
       "option '--rider' needs '--history', '--progress', '--export-fit' or '--heart'"},
      {{"--report", "--png", "a.png"}, "option '--png' needs '--progress'"},
      {{"--progress", "--rider"}, "option '--rider' needs a slot 1 to 7"},
      {{"--progress", "--rider", "8"}, "option '--rider' needs a slot 1 to 7, not '8'"},
      {{"--progress", "--rider", "01"}, "option '--rider' needs a slot 1 to 7, not '01'"},
      {{"--progress", "--rider", "1", "--rider", "2"}, "option '--rider' given twice"},
      {{"--progress", "--png", ""}, "option '--png' needs a file name"},
      {{"--progress", "--report"}, "option '--progress' cannot be used with '--report'"},
      {{"--progress", "--json"}, "option '--json' needs '--report' or '--history'"},
      {{"--progress", "--window", "--png", "a.png"},
       "option '--window' cannot be used with '--png'"},
      {{"--help", "--progress"}, "option '--help' cannot be used with '--progress'"},
      {{"--progress", "--rider", "\x1b"}, "option '--rider' needs a slot 1 to 7, not '\\x1B'"},
  };
  for (const Refused& r : refused)
    EXPECT_EQ(parseCommandLine(r.arguments).error, r.error) << r.arguments[0];
}
} // namespace
