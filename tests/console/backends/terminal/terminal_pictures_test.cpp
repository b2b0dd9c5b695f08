#include "console/backends/common/palette.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "screens/rider_frames.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "tests/support/image_terminal.h"
#include "tests/support/test_paths.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace rideo;

namespace {
struct ImageCase {
  GraphicsMode mode;
  int cellWidth;
  int cellHeight;
};

std::ostream& operator<<(std::ostream& os, const ImageCase& c) {
  return os << GraphicsModes::name(c.mode) << " " << c.cellWidth << "x" << c.cellHeight;
}

// The workout screen of a 6-minute plan with our rider pictures, as the program draws it.
class WorkoutPicture : public ::testing::TestWithParam<ImageCase> {
protected:
  void SetUp() override {
    const std::filesystem::path picture = RIDEO_PICTURE_FILE;
    if (!std::filesystem::exists(picture))
      GTEST_SKIP() << "no generated picture file at " << picture;
    const auto folder = TestPaths::freshFolder("terminal-pictures");
    std::filesystem::copy_file(picture, folder / "spinloge.pic");
    {
      TestPaths::InFolder inFolder(folder);
      loadRiderFrames(frames[0], frames[1], frames[2], frames[3], 500);
    }
    std::filesystem::remove_all(folder);
    drawWorkoutScreen(42, 610, 6, frames);
  }

  // The colour the window shows at the terminal's pixel (x, y) of a cell-sized grid.
  std::int32_t pageColour(const ImageCase& c, int x, int y) {
    const Screen& screen = run.screen();
    const int pageX = (x / c.cellWidth) * 8 + (x % c.cellWidth) * 8 / c.cellWidth;
    const int pageY = (y / c.cellHeight) * 8 + (y % c.cellHeight) * 8 / c.cellHeight;
    std::uint8_t p = screen.pixel(pageX, pageY) & 15;
    const Rgb rgb = Palette[p == 0 ? screen.background & 15 : p];
    return rgb.r << 16 | rgb.g << 8 | rgb.b;
  }

  // Pixels of text rows 2 to 8 that differ from the page by more than a rounding.
  int wrongPixels(const ImageCase& c, const ImageTerminal& shown) {
    int wrong = 0;
    for (int y = c.cellHeight; y < 8 * c.cellHeight; ++y)
      for (int x = 0; x < 80 * c.cellWidth; ++x) {
        const std::int32_t got = shown.at(x, y), want = pageColour(c, x, y);
        bool close = got >= 0;
        for (int shift : {16, 8, 0})
          close = close && std::abs(((got >> shift) & 255) - ((want >> shift) & 255)) <= 3;
        wrong += close ? 0 : 1;
      }
    return wrong;
  }

  HeadlessRun run;
  RiderFrames frames{};
};

TEST_P(WorkoutPicture, ImagesShowThePageAndThenOnlyWhatMoved) {
  const ImageCase c = GetParam();
  auto view = std::make_unique<TerminalView>();
  view->graphics = {c.mode, c.cellWidth, c.cellHeight};
  ImageTerminal shown(c.cellWidth, c.cellHeight);
  const std::string first = TerminalOutput::frame(*view, run.screen());
  shown.show(first);
  EXPECT_EQ(shown.images, 1) << "the course strip is one image";
  EXPECT_EQ(wrongPixels(c, shown), 0);
  // Nothing of an image lies outside rows 2 to 8.
  for (int y = 0; y < shown.height; ++y) {
    if (y >= c.cellHeight && y < 8 * c.cellHeight)
      continue;
    for (int x = 0; x < shown.width; x += 7)
      ASSERT_EQ(shown.at(x, y), -1) << x << "," << y;
  }

  // A quarter-step: the rider's frame erased at the start and the next put further on.
  GraphicsScreen::putImage(0, 4, imageOf(frames[3]), PutMode::Xor);
  GraphicsScreen::putImage(3, 4, imageOf(frames[0]), PutMode::Xor);
  const std::string step = TerminalOutput::frame(*view, run.screen());
  const int before = shown.images;
  shown.show(step);
  EXPECT_EQ(wrongPixels(c, shown), 0);
  // The rider is 48 pixels wide: at x 3 it reaches column 7; kitty's images keep to a grid
  // of 8 columns.
  EXPECT_EQ(shown.images, before + 1);
  EXPECT_EQ(shown.lastRightColumn, c.mode == GraphicsMode::Kitty ? 8 : 7)
      << "only the rider's cells are sent again";
  EXPECT_LT(step.size(), first.size());
  EXPECT_EQ(TerminalOutput::frame(*view, run.screen()), "");

  // A new phase colour recolours the cleared rows above and below the course.
  GraphicsScreen::putImage(3, 4, imageOf(frames[0]), PutMode::Xor);
  GraphicsScreen::putImage(6, 4, imageOf(frames[1]), PutMode::Xor);
  Console::setColors(15, 5);
  shown.show(TerminalOutput::frame(*view, run.screen()));
  EXPECT_EQ(wrongPixels(c, shown), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminal, WorkoutPicture,
                         ::testing::Values(ImageCase{GraphicsMode::Sixel, 10, 20},
                                           ImageCase{GraphicsMode::Sixel, 9, 17},
                                           ImageCase{GraphicsMode::Kitty, 8, 16},
                                           ImageCase{GraphicsMode::Kitty, 11, 23}));

TEST(SixelImages, CellsNarrowerThanTheirEightPixelsKeepEveryTickAndPost) {
  HeadlessRun run;
  drawWorkoutScreen(42, 610, 6, FrameFixtures::colouredFrames());
  auto view = std::make_unique<TerminalView>();
  view->graphics = {GraphicsMode::Sixel, 6, 13}; // xterm's own font
  ImageTerminal shown(6, 13);
  shown.show(TerminalOutput::frame(*view, run.screen()));
  auto colourNear = [&](int pageX, std::int32_t colour) {
    for (int x = pageX * 6 / 8 - 1; x <= pageX * 6 / 8 + 1; ++x)
      for (int y = 2 * 13; y < 7 * 13; ++y)
        if (shown.at(x, y) == colour)
          return true;
    return false;
  };
  constexpr std::int32_t Yellow = 0xFFFF54, Green = 0x00AB00, Red = 0xAB0000;
  for (int tick : {204, 285, 367, 448})
    EXPECT_TRUE(colourNear(tick, Yellow)) << tick;
  EXPECT_TRUE(colourNear(44, Green));
  EXPECT_TRUE(colourNear(608, Red));
}

TEST(KittyImages, EachIsPlacedWithoutMovingTheCursorAndDeletedWhenCoveredOrAtARedraw) {
  HeadlessRun run;
  drawWorkoutScreen(42, 610, 6, FrameFixtures::colouredFrames());
  auto view = std::make_unique<TerminalView>();
  view->graphics = {GraphicsMode::Kitty, 8, 16};
  ImageTerminal shown(8, 16);
  shown.show(TerminalOutput::frame(*view, run.screen()));
  ASSERT_EQ(shown.placed.size(), 1u);

  // A small box moving right: each new image takes the last one's cells with it.
  for (int step = 0; step < 20; ++step) {
    GraphicsScreen::fillBox(static_cast<float>(100 + 4 * step), 20,
                            static_cast<float>(110 + 4 * step), 30, 13);
    shown.show(TerminalOutput::frame(*view, run.screen()));
  }
  EXPECT_EQ(shown.placed.size(), 21u);
  EXPECT_GE(shown.deleted.size(), 18u) << "the trail of images is deleted";
  EXPECT_LE(shown.placed.size() - shown.deleted.size(), 3u) << "images left on the screen";

  // Text written over an image's cell: that image goes, its other cells come again.
  const std::size_t before = shown.deleted.size();
  Screen screen = run.screen();
  screen.cell(4, 20).graphic = false;
  screen.cell(4, 20).ch = 'X';
  const std::string out = TerminalOutput::frame(*view, screen);
  shown.show(out);
  EXPECT_GT(shown.deleted.size(), before);
  EXPECT_NE(out.find('X'), std::string::npos);

  view->known = false;
  EXPECT_EQ(TerminalOutput::frame(*view, screen).rfind(TerminalOutput::kittyClear(), 6), 6u);
}

TEST(SymbolPicture, TheCourseShowsPostsTicksAndRiderInBlocks) {
  HeadlessRun run;
  drawWorkoutScreen(42, 610, 6, FrameFixtures::colouredFrames());
  TerminalView view;
  const std::string out = TerminalOutput::frame(view, run.screen());
  // The resting rider (8 by 4 pixels here) fills column 1 of rows 2 and 3.
  EXPECT_NE(view.cells[80].symbol, U' ');
  // Rows 3 to 7 lie wholly in the course: blue, with the start post in column 6 (x 42 to
  // 46), the finish post in column 76 (x 606 to 610) and a tick at x 204 in column 26.
  for (int row = 3; row <= 7; ++row) {
    EXPECT_EQ(view.cells[(row - 1) * 80 + 2].symbol, U' ');
    EXPECT_EQ(view.cells[(row - 1) * 80 + 2].bg, 1);
    const ShownCell& start = view.cells[(row - 1) * 80 + 5];
    EXPECT_TRUE(start.fg == 2 || start.bg == 2) << row;
    const ShownCell& finish = view.cells[(row - 1) * 80 + 75];
    EXPECT_TRUE(finish.fg == 4 || finish.bg == 4) << row;
    const ShownCell& tick = view.cells[(row - 1) * 80 + 25];
    EXPECT_TRUE(tick.fg == 14 || tick.bg == 14) << row;
    EXPECT_NE(tick.symbol, U' ');
  }
  // The banners stay text.
  EXPECT_EQ(view.cells[0].symbol, 0u);
  EXPECT_EQ(view.cells[0].code, '>');
  EXPECT_NE(out.find(">>>> S >>>>"), std::string::npos);
}
} // namespace

namespace {
TEST(CentredPictures, ImagesAndSymbolsMoveWithThePage) {
  HeadlessRun run;
  drawWorkoutScreen(42, 610, 6, FrameFixtures::colouredFrames());
  // Two rows above the page and ten columns to its left: the course strip starts at row 4,
  // column 11.
  for (GraphicsMode mode : {GraphicsMode::Sixel, GraphicsMode::Kitty, GraphicsMode::Symbols}) {
    auto view = std::make_unique<TerminalView>();
    view->graphics = {mode, 10, 20};
    TerminalOutput::placePage(*view, 100, 29);
    const std::string out = TerminalOutput::frame(*view, run.screen());
    const std::string start = mode == GraphicsMode::Sixel   ? "\x1b[4;11H\x1bP"
                              : mode == GraphicsMode::Kitty ? "\x1b[4;11H\x1b_G"
                                                            : "\x1b[4;11H";
    EXPECT_NE(out.find(start), std::string::npos) << GraphicsModes::name(mode);
    EXPECT_EQ(out.find("\x1b[2;1H\x1bP"), std::string::npos);
  }
}
} // namespace
