/*
 * Draws Screen values into an in-memory SDL surface and checks the result pixel by pixel. Canvas
 * ties the surface, a software renderer and a WindowPresenter together, so a test fills a Screen,
 * passes it to show and reads colours back with at. The first tests pin down scaling, the bars and
 * the version rule. The last two compare a presenter that was shown a series of screens with one
 * that was shown only the latest. A change is drawn only once the screen's version has moved, so
 * the version is raised before a show whose change should be seen.
 */
#include "console/backends/sdl/window_presenter.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
// A software renderer drawing into a surface the test can read.
struct Canvas {
  Canvas(int width, int height) {
    // 32 bits a pixel in ARGB order: at reads each pixel back as one 32-bit word, so the format
    // and that read must change together.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_TRUE(renderer) << SDL_GetError();
    // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(WindowPresent::start(presenter, renderer)) << SDL_GetError();
  }
  // The reverse of the order of creation: the presenter stops while its renderer still exists, and
  // the renderer goes before the surface it draws into.
  ~Canvas() {
    WindowPresent::stop(presenter);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // The raw pointers are owned here, so a copy would free them twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The pitch counts bytes and may be more than width * 4, so the row is found in bytes before x
  // counts whole pixels. Nothing checks the range of x and y.
  Rgb at(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return rgbOf(reinterpret_cast<const std::uint32_t*>(row)[x]);
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  WindowPresenter presenter;
};

constexpr Rgb Black{0, 0, 0};

// Pixels that a test leaves unset show the background colour, so this alone gives a page of one
// colour.
Screen graphicsScreen(std::uint8_t background) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = background;
  screen.version = 1;
  return screen;
}

TEST(WindowPresenter, GraphicsPageFillsTheFourByThreeRectangleBetweenBlackBars) {
  Canvas canvas(800, 480); // 640x480 centred, bars of 80 at either side
  Screen screen = graphicsScreen(1);
  for (int x = 0; x < Screen::Width; ++x)
    screen.pixel(x, 100) = 14;
  WindowPresent::show(canvas.presenter, screen);

  // Columns 79 and 720 are the inner edges of the bars, as the picture covers x 80 to 719.
  for (int y : {0, 239, 479}) {
    EXPECT_EQ(canvas.at(0, y), Black);
    EXPECT_EQ(canvas.at(79, y), Black);
    EXPECT_EQ(canvas.at(720, y), Black);
    EXPECT_EQ(canvas.at(799, y), Black);
  }
  // The picture's first and last pixels, so a rectangle one pixel too small fails here.
  EXPECT_EQ(canvas.at(80, 0), Palette[1]);
  EXPECT_EQ(canvas.at(719, 479), Palette[1]);
  EXPECT_EQ(canvas.at(400, 100), Palette[1]);
  // Pixel row 100 of 200 lands 2.4 rows high at 240; its middle rows are solid.
  EXPECT_EQ(canvas.at(400, 240), Palette[14]);
  EXPECT_EQ(canvas.at(400, 241), Palette[14]);
  // Row 100 covers y 240 to 242.4, so 242 is a mixed line and is left untested. 238 lies in row 99
  // and 244 in row 101.
  EXPECT_EQ(canvas.at(400, 238), Palette[1]);
  EXPECT_EQ(canvas.at(400, 244), Palette[1]);
}

TEST(WindowPresenter, TextCellsKeepTheirShapeWhenEnlarged) {
  Canvas canvas(1280, 960); // two frame pixels wide, 2.4 high
  Screen screen;
  screen.version = 1;
  screen.cell(1, 1) = Cell{0xDB, 12, 0}; // a full block
  screen.cell(13, 41) = Cell{0xDB, 10, 1};
  screen.cell(13, 42) = Cell{' ', 7, 1};
  WindowPresent::show(canvas.presenter, screen);

  // Cell (13, 41) covers x 1280 / 80 * 40 = 640 to 655, y 960 / 25 * 12 = 460.8 to 499.2.
  for (int x = 640; x < 656; ++x)
    for (int y = 462; y < 498; ++y)
      ASSERT_EQ(canvas.at(x, y), Palette[10]) << x << "," << y;
  // A space shows only its background; column 42 covers x 656 to 671.
  EXPECT_EQ(canvas.at(660, 480), Palette[1]);
  EXPECT_EQ(canvas.at(0, 0), Palette[12]);
  // Cell (1, 1) ends at x 16 and y 38.4, so this is its last column and last whole line. The next
  // check, at x 16, is already in column 2.
  EXPECT_EQ(canvas.at(15, 37), Palette[12]);
  EXPECT_EQ(canvas.at(16, 20), Palette[0]);
}

TEST(WindowPresenter, RendersOnlyWhenTheScreenChanged) {
  Canvas canvas(640, 480);
  Screen screen = graphicsScreen(2);
  WindowPresent::show(canvas.presenter, screen);
  EXPECT_EQ(canvas.at(320, 240), Palette[2]);

  screen.background = 4; // not announced by a new version
  WindowPresent::show(canvas.presenter, screen);
  // Still the first frame, although the background differs: whoever changes a screen has to raise
  // its version too.
  EXPECT_EQ(canvas.at(320, 240), Palette[2]);

  ++screen.version;
  WindowPresent::show(canvas.presenter, screen);
  EXPECT_EQ(canvas.at(320, 240), Palette[4]);
}

TEST(WindowPresenter, AFrameShownAfterSmallChangesIsTheFrameShownAfresh) {
  // At this size a graphics pixel is 1120 / 640 = 1.75 wide and 840 / 200 = 4.2 high, so pixel
  // edges fall inside frame pixels, where a partial redraw could differ from a whole one.
  Canvas step(1120, 840), fresh(1120, 840);
  Screen screen = graphicsScreen(2);
  for (int x = 0; x < Screen::Width; ++x)
    for (int y = 10; y <= 60; ++y)
      screen.pixel(x, y) = 1;
  WindowPresent::show(step.presenter, screen);
  // A rider of a few pixels moving along the course, and a changing line of text below.
  for (int move = 0; move < 6; ++move) {
    for (int y = 20; y < 40; ++y)
      for (int x = 0; x < 12; ++x) {
        screen.pixel(4 * move + x, y) = 1;
        screen.pixel(4 * (move + 1) + x, y) = static_cast<std::uint8_t>(9 + move);
      }
    screen.cell(17, 30 + move) = Cell{static_cast<std::uint8_t>('0' + move), 15, 0, false};
    ++screen.version;
    WindowPresent::show(step.presenter, screen);
  }
  // This presenter gets only the final screen, so it holds nothing of the six moves.
  WindowPresent::show(fresh.presenter, screen);
  for (int y = 0; y < 840; ++y)
    for (int x = 0; x < 1120; ++x)
      ASSERT_EQ(step.at(x, y), fresh.at(x, y)) << x << "," << y;
}
} // namespace

// After each change, in either mode, the presenter that showed every screen before shows
// what one shown only this screen shows.
TEST(WindowPresenter, EachChangeShowsWhatAFreshPresenterShows) {
  Canvas step(1120, 840);
  Screen screen;
  screen.version = 1;
  // The changes add up and run in this order: the cursor is shown before it moves, and the
  // graphics mode is on before the pixels are set.
  const struct {
    const char* what;
    void (*change)(Screen&);
  } changes[] = {
      {"a character",
       [](Screen& s) {
         s.cell(3, 5) = Cell{'A', 14, 1};
       }},
      {"its colours", [](Screen& s) { s.cell(3, 5).bg = 4; }},
      {"the last cell",
       [](Screen& s) {
         s.cell(25, 80) = Cell{0xDB, 12, 0};
       }},
      {"the cursor shown",
       [](Screen& s) {
         // The cursor starts on the cell changed above, then moves to column 81, one past the
         // last.
         s.cursorVisible = true;
         s.cursorRow = 3;
         s.cursorColumn = 5;
       }},
      {"the cursor moved", [](Screen& s) { s.cursorColumn = 81; }},
      {"the cell under it", [](Screen& s) { s.cell(3, 80).fg = 10; }},
      {"the cursor hidden", [](Screen& s) { s.cursorVisible = false; }},
      {"the graphics mode", [](Screen& s) { s.mode = DisplayMode::Graphics; }},
      {"a pixel",
       [](Screen& s) {
         // Opposite corners of the 640 by 200 page, so the changed area spans all of it.
         s.pixel(0, 0) = 9;
         s.pixel(639, 199) = 3;
       }},
      {"a sprite",
       [](Screen& s) {
         for (int y = 40; y < 70; ++y)
           for (int x = 100; x < 124; ++x)
             s.pixel(x, y) = 14;
       }},
      {"the background", [](Screen& s) { s.background = 1; }},
      {"the cursor over the page",
       [](Screen& s) {
         s.cursorVisible = true;
         s.cursorRow = 25;
         s.cursorColumn = 1;
         s.cell(25, 1).fg = 0;
       }},
      {"the text mode again", [](Screen& s) { s.mode = DisplayMode::Text; }},
  };
  WindowPresent::show(step.presenter, screen);
  for (const auto& c : changes) {
    c.change(screen);
    ++screen.version;
    WindowPresent::show(step.presenter, screen);
    // A new canvas for each change, since a presenter used before would carry its earlier frames
    // along.
    Canvas fresh(1120, 840);
    WindowPresent::show(fresh.presenter, screen);
    for (int y = 0; y < 840; ++y)
      for (int x = 0; x < 1120; ++x)
        ASSERT_EQ(step.at(x, y), fresh.at(x, y)) << c.what << ": " << x << "," << y;
  }
}
