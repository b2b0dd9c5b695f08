#include "console/backends/common/palette.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/image_terminal.h"
#include "tests/support/palette_terminal.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rideo;

// The real program in xterm -ti vt340 as the test plays it: sixel, cells of 10x20 pixels,
// no word of 24-bit colour, and a palette that takes OSC 4 and answers it.
namespace {
constexpr const char* Attributes = "\x1b[?63;1;2;4;6;9;15;22c";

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

PtyLaunch inVt340(const std::string& name, bool withPictures) {
  PtyLaunch launch{
      TestPaths::freshFolder("colours-" + name),
      {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm", "COLORTERM", "RIDEOMETRICS_GRAPHICS"}};
  if (withPictures)
    std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  launch.cellWidth = 10;
  launch.cellHeight = 20;
  return launch;
}

bool outputHas(PtySession& s, std::string_view text) {
  const auto until = std::chrono::steady_clock::now() + RoadWait;
  while (s.output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until || s.waitEnd(Millis(0)))
      return false;
    s.pump(Millis(20));
  }
  return true;
}

// Answers the start-up queries, then the palette's trial with the colour as it was set.
bool answerQueries(PtySession& s) {
  if (!outputHas(s, "\x1b[16t\x1b[c"))
    return false;
  s.type(std::string("\x1b[6;20;10t") + Attributes);
  if (!outputHas(s, "\x1b]4;4;?\x1b\\\x1b[c"))
    return false;
  PaletteTerminal palette;
  palette.show(s.output);
  s.type(palette.answers + Attributes);
  return true;
}

bool toMenu(PtySession& s) {
  return answerQueries(s) && answer(s, "VERSION 1.0 * AUGUST 1990", "\r") &&
         answer(s, " Select User - ", "1\r") && s.waitForText("SELECTION:");
}

TEST(TerminalColours, TheCourseInteriorIsTheBlueTheTextCellsAroundItAreToldOf) {
  PtySession s(inVt340("course", true));
  ASSERT_TRUE(toMenu(s));
  s.pump(Millis(300));
  PaletteTerminal palette;
  palette.show(s.output);
  // The text cells' blue: the SGR number of a blank cell of the page, as the palette shows
  // it. It is the page's blue as sixel's whole percents carry it: #0000AB.
  const std::int32_t told = palette.colours[s.grid.backgrounds[0][0]];
  EXPECT_EQ(told, throughSixel(packed(Palette[1])));
  // The course strip's images: their most common colour is the interior.
  ImageTerminal shown(10, 20);
  shown.show(s.output);
  ASSERT_GE(shown.images, 1);
  std::map<std::int32_t, int> count;
  for (int y = 1 * 20; y < 8 * 20; ++y)
    for (int x = 0; x < 800; ++x)
      if (shown.at(x, y) >= 0)
        ++count[shown.at(x, y)];
  ASSERT_FALSE(count.empty());
  std::int32_t interior = count.begin()->first;
  for (const auto& [colour, n] : count)
    if (n > count[interior])
      interior = colour;
  EXPECT_EQ(interior, told);
  s.type("x\r");
  const auto end = s.waitEnd();
  ASSERT_TRUE(end && end->exited);
}

// However the program ends, the terminal's own colours come back, after the last of ours.
TEST(TerminalColours, EveryEndPutsTheTerminalsColoursBack) {
  struct Case {
    std::string name;
    bool withPictures;
    bool (*drive)(PtySession&); // up to the end
    int status;                 // -1: ended by SIGTERM
  };
  const Case cases[] = {
      {"exit", true, [](PtySession& s) { return toMenu(s) && (s.type("x\r"), true); }, 0},
      {"break", true,
       [](PtySession& s) {
         if (!toMenu(s))
           return false;
         s.type("\x03");
         if (!s.waitForText("Hit any key to return to system"))
           return false;
         s.pump(Millis(600)); // keys of the first moment are thrown away
         s.type(" ");
         return true;
       },
       130},
      {"fatal report", false,
       [](PtySession& s) {
         if (!answerQueries(s) || !answer(s, "VERSION 1.0 * AUGUST 1990", "\r") ||
             !s.waitForText("Hit any key to return to system"))
           return false;
         s.pump(Millis(600));
         s.type("x");
         return true;
       },
       1},
      {"sigterm", true, [](PtySession& s) { return toMenu(s) && (s.signal(SIGTERM), true); }, -1},
  };
  struct Run {
    bool reached = false;
    std::optional<PtyExit> end;
    std::string output;
  };
  std::vector<std::future<Run>> runs;
  for (const Case& c : cases)
    runs.push_back(std::async(std::launch::async, [&c] {
      PtySession s(inVt340(c.name, c.withPictures));
      Run run;
      run.reached = c.drive(s);
      run.end = s.waitEnd();
      run.output = s.output;
      return run;
    }));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const Run run = runs[i].get();
    ASSERT_TRUE(run.reached);
    ASSERT_TRUE(run.end);
    if (c.status >= 0) {
      EXPECT_TRUE(run.end->exited);
      EXPECT_EQ(run.end->code, c.status);
    } else {
      EXPECT_FALSE(run.end->exited);
      EXPECT_EQ(run.end->signal, SIGTERM);
    }
    PaletteTerminal palette;
    palette.show(run.output);
    EXPECT_GE(palette.sets, 16);
    EXPECT_EQ(palette.colours, PaletteTerminal::Defaults);
    const std::size_t reset = run.output.rfind("\x1b]104;");
    ASSERT_NE(reset, std::string::npos);
    EXPECT_GT(reset, run.output.rfind("\x1b]4;"));
    EXPECT_GT(reset, run.output.rfind("\x1b[?1049l"));
    const std::size_t image = run.output.rfind("\x1bP");
    EXPECT_TRUE(image == std::string::npos || image < reset) << "after the last image";
  }
}
} // namespace
