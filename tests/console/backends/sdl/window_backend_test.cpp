/*
 * Runs the real window backend on SDL's dummy drivers, with no display needed. Tests put events
 * into SDL's queue as a keyboard or window system would, read them back through the backend, and
 * look at the pixels in the window's surface. The backend handles window changes while it waits
 * for events, so a test that resizes or exposes the window calls nextEvent before it looks. One
 * test runs the whole program through a wrapper that feeds it scripted keys and skips its pauses.
 */
#include "console/backends/common/host_clock.h"
#include "console/backends/frame/frame_render.h"
#include "console/backends/sdl/window_backend.h"
#include "program/program.h"
#include "tests/support/test_paths.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace rideo;

namespace {
using Kind = InputEvent::Kind;

class WindowBackendTest : public ::testing::Test {
protected:
  // The last argument 0 leaves a driver already set in the environment as it is, so the tests can
  // be run on a real display. The variables must be set before the backend is made.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    backend = makeWindowBackend(why);
    ASSERT_TRUE(backend) << why;
  }
  // The backend is empty here if it could not be made or if the test let go of it. After the test
  // that restores it itself, this is a second restore.
  void TearDown() override {
    if (backend)
      backend->restore();
  }

  // The modifiers travel in the event itself, as no real key is held down. SDL copies the event
  // into its queue, so a local variable is enough.
  static void pushKey(SDL_Keycode sym, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts out zeroed and the last byte is never written, so the text always ends in a
    // zero. Longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void pushReturn() { pushKey(SDLK_RETURN, KMOD_NONE); }
  // SDL numbers its windows upwards from 1 and every test makes a new one, so the number is not
  // known and has to be searched for. Gives null if there is no window.
  static SDL_Window* theWindow() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id)
      window = SDL_GetWindowFromID(id);
    return window;
  }
  static void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  // Waits a second at most, so an event that got lost fails the test instead of hanging it.
  std::optional<InputEvent> next() {
    return backend->nextEvent(HostClock::monotonicNow() + NanosPerSecond);
  }
  // The ASSERT leaves only this helper. The test itself goes on with its next line.
  void expectKey(Key key) {
    const auto event = next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Key);
    EXPECT_EQ(event->key, key);
  }
  void expectKind(Kind kind) {
    const auto event = next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, kind);
  }

  // The window's last shown picture.
  static Rgb shown(int x, int y) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id)
      window = SDL_GetWindowFromID(id);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // Without a window or surface the answer is an odd colour, which cannot pass for the black of
    // the bars.
    if (!surface)
      return {1, 2, 3};
    // Rows are stepped by pitch, as SDL may pad them. Four bytes are copied for each pixel, so the
    // surface must have 32-bit pixels, and (x, y) must lie inside it.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof pixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return {r, g, b};
  }

  std::unique_ptr<Backend> backend;
};

// The window backend on a clock that jumps to every deadline, so pauses and tones take no
// time, with one scripted step each time the program waits for a key.
class ScriptedWindow final : public Backend, public ToneSink {
public:
  ScriptedWindow(Backend& window, std::deque<std::function<void()>> steps)
      : window_(window), steps_(std::move(steps)) {}
  void present(const Screen& screen) override { window_.present(screen); }
  // No deadline means the program waits for a key: the next step runs and its event is fetched
  // from the window. With the steps used up the answer is Quit, so the program ends. With a
  // deadline, events already queued come first. If there are none, the clock jumps to the deadline
  // and the answer is nothing, as if the time had passed.
  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    if (!deadline) {
      if (steps_.empty())
        return InputEvent{Kind::Quit, {}};
      // A copy, because pop_front destroys the function in the queue before it is called.
      const auto step = steps_.front();
      steps_.pop_front();
      step();
      return window_.nextEvent(window_.monotonicNow() + NanosPerSecond);
    }
    // A deadline already past makes the window only look. It is given in the window's own time,
    // without the offset.
    if (auto event = window_.nextEvent(window_.monotonicNow() - 1))
      return event;
    // For a deadline 500 ms ahead the offset grows by 500 ms. The 0 keeps the clock from running
    // backwards when the deadline has already gone.
    offset_ += std::max<Nanos>(0, *deadline - monotonicNow());
    return std::nullopt;
  }
  Nanos monotonicNow() override { return window_.monotonicNow() + offset_; }
  LocalDateTime localNow() override { return window_.localNow(); }
  // Tones end here in empty methods, so the scripted run makes no sound.
  ToneSink& speaker() override { return *this; }
  bool interactive() override { return window_.interactive(); }
  void restore() override { window_.restore(); }
  void scheduleTone(const ScheduledTone&) override {}
  void silence(Nanos) override {}

private:
  // Not owned: the window backend must outlive every call made through this object.
  Backend& window_;
  std::deque<std::function<void()>> steps_;
  Nanos offset_ = 0;
};

TEST_F(WindowBackendTest, KeysArriveInOrderAsThePcKeyboardGivesThem) {
  pushText("a");
  pushText("\xC3\xA9"); // é
  pushKey(SDLK_RETURN, KMOD_NONE);
  pushKey(SDLK_LEFT, KMOD_NONE);
  pushKey(SDLK_LEFT, KMOD_LCTRL);
  pushKey(SDLK_F12, KMOD_NONE);
  pushKey(SDLK_ESCAPE, KMOD_NONE);
  pushKey(SDLK_BACKSPACE, KMOD_NONE);

  expectKey(Keys::character('a'));
  expectKey(Keys::character(0x82));
  expectKey(Keys::Enter);
  expectKey(Keys::Left);
  expectKey(Keys::CtrlLeft);
  expectKey(Keys::function(12));
  expectKey(Keys::Escape);
  expectKey(Keys::Backspace);
}

// Each unwanted text would show up as an extra event. Ctrl+U must swallow its u, Ctrl+1 gives no
// event and must still swallow its 1, and the plain b must let text through again.
TEST_F(WindowBackendTest, CtrlLetterGivesItsControlCodeAndNoCharacter) {
  pushKey(SDLK_u, KMOD_LCTRL);
  pushText("u");
  pushKey(SDLK_1, KMOD_RCTRL);
  pushText("1");
  pushKey(SDLK_b, KMOD_NONE);
  pushText("b");
  expectKey(Keys::character(21));
  expectKey(Keys::character('b'));
}

// Left Alt swallows the text that follows, right Alt lets it through.
TEST_F(WindowBackendTest, AltLetterGivesItsScanCodeAndNoCharacter) {
  pushKey(SDLK_x, KMOD_LALT);
  pushText("x");
  pushKey(SDLK_q, KMOD_RALT); // AltGr types
  pushText("@");
  expectKey(Keys::extended(0x2D));
  expectKey(Keys::character('@'));
}

// Six events go in and five come out: the repeated Shift is dropped.
TEST_F(WindowBackendTest, BreakModifiersAndClosingTheWindow) {
  pushKey(SDLK_c, KMOD_LCTRL);
  pushKey(SDLK_PAUSE, KMOD_RCTRL);
  pushKey(SDLK_LSHIFT, KMOD_LSHIFT);
  pushKey(SDLK_LSHIFT, KMOD_LSHIFT, true); // held: no second press
  pushKey(SDLK_LALT, KMOD_LALT);
  pushQuit();
  expectKind(Kind::Break);
  expectKind(Kind::Break);
  expectKind(Kind::ModifierPress);
  expectKind(Kind::ModifierPress);
  expectKind(Kind::Quit);
}

TEST_F(WindowBackendTest, NothingTypedGivesNothingOnceTheDeadlinePasses) {
  const Nanos deadline = HostClock::monotonicNow() + 30'000'000;
  EXPECT_FALSE(backend->nextEvent(deadline));
  EXPECT_GE(HostClock::monotonicNow(), deadline);
  // A deadline already gone only looks.
  EXPECT_FALSE(backend->nextEvent(HostClock::monotonicNow() - NanosPerSecond));
  pushText("x");
  expectKey(Keys::character('x'));
}

// As a phone's key ends the wait for one from the window: with a deadline well off, then
// with none.
TEST_F(WindowBackendTest, AWakeFromAnotherThreadEndsTheWaitAndKeysComeAfter) {
  for (const bool withDeadline : {true, false}) {
    // The 50 ms give the main thread time to be inside its wait when the wake comes.
    std::thread waker([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      backend->wake();
    });
    const Nanos deadline = HostClock::monotonicNow() + 10 * NanosPerSecond;
    // A woken wait gives nothing, even without a deadline, so an empty answer does not prove that
    // time has run out.
    EXPECT_FALSE(backend->nextEvent(withDeadline ? std::optional(deadline) : std::nullopt));
    // The checks before this line must not leave the test early: a thread destroyed before it is
    // joined ends the whole process.
    waker.join();
    // Shows that the wake ended the wait, not the deadline.
    ASSERT_LT(HostClock::monotonicNow(), deadline);
    pushText("x");
    expectKey(Keys::character('x'));
  }
}

TEST_F(WindowBackendTest, ShowsTheScreenAndRefitsItWhenTheWindowChangesSize) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 2;
  screen.version = 7;
  backend->present(screen);
  EXPECT_EQ(shown(0, 0), Palette[2]);
  EXPECT_EQ(shown(320, 240), Palette[2]);

  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id)
    window = SDL_GetWindowFromID(id);
  ASSERT_TRUE(window);
  SDL_SetWindowSize(window, 800, 480);
  // Lets the backend see the new size and redraw. Nothing is presented again, so it has to fit the
  // picture it already has.
  EXPECT_FALSE(backend->nextEvent(HostClock::monotonicNow() + 20'000'000));
  // At 800x480 the picture is 640 wide and starts at 80, so columns 40 and 760 lie in the black
  // bars.
  EXPECT_EQ(shown(40, 240), (Rgb{0, 0, 0}));
  EXPECT_EQ(shown(400, 240), Palette[2]);
  EXPECT_EQ(shown(760, 240), (Rgb{0, 0, 0}));
}

// The whole window surface, as SDL's software renderer drew it.
std::vector<std::uint32_t> wholeWindow(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; surface && y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof pixel);
      pixels.push_back(pixel);
    }
  }
  return pixels;
}

TEST_F(WindowBackendTest, AFrameSentInPartsIsTheFrameSentWhole) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id)
    window = SDL_GetWindowFromID(id);
  ASSERT_TRUE(window);
  // A screen pixel becomes 1.75 by 4.2 window pixels. At such uneven sizes the edge of a changed
  // area shares window pixels with its neighbours, which is where drawing only a part could go
  // wrong.
  SDL_SetWindowSize(window, 1120, 840);
  EXPECT_FALSE(backend->nextEvent(HostClock::monotonicNow() + 20'000'000));
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 1;
  screen.version = 1;
  backend->present(screen);
  // A few small changes in turn, as a quarter-step makes them: a sprite moves, a digit
  // changes, something is taken away again.
  const struct {
    int x, y, width, height;
    std::uint8_t value;
  } changes[] = {{100, 50, 24, 30, 14}, {104, 52, 24, 30, 12}, {600, 190, 8, 8, 15},
                 {100, 50, 30, 34, 0},  {0, 0, 1, 1, 4},       {639, 199, 1, 1, 2}};
  // The fourth change covers columns 100 to 129 and rows 50 to 83, and so wipes out both sprites
  // before it. The last two touch opposite corners of the screen.
  for (const auto& c : changes) {
    for (int y = c.y; y < c.y + c.height; ++y)
      for (int x = c.x; x < c.x + c.width; ++x)
        screen.pixel(x, y) = c.value;
    ++screen.version;
    backend->present(screen);
  }
  const std::vector<std::uint32_t> inParts = wholeWindow(window);
  // The window exposed again: all of it drawn afresh.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&exposed);
  EXPECT_FALSE(backend->nextEvent(HostClock::monotonicNow() + 20'000'000));
  const std::vector<std::uint32_t> whole = wholeWindow(window);
  // Also rules out two empty lists, which would compare as equal.
  ASSERT_EQ(inParts.size(), 1120u * 840);
  EXPECT_TRUE(inParts == whole);
  EXPECT_EQ(shown(1119, 839), Palette[2]);
  // Screen pixel (600, 190) starts at (1050, 798) in the window. The 3 moves the look inside the
  // changed square, clear of its blended edge.
  EXPECT_EQ(shown(600 * 7 / 4 + 3, 190 * 21 / 5 + 3), Palette[15]);
}

TEST_F(WindowBackendTest, RunsTheProgramUpToTheWorkoutScreen) {
  const auto folder = TestPaths::freshFolder("window_program");
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
  TestPaths::InFolder inside(folder);

  // At 640x480 screen pixel (x, y) shows at (x, 2.4 y).
  ASSERT_TRUE(theWindow());
  SDL_SetWindowSize(theWindow(), 640, 480);
  std::vector<Rgb> seen;
  // The added 1 lands inside the stretched row: row 9 covers 21.6 to 24, and 9 * 12 / 5 + 1 is 22,
  // a window row with no other screen row mixed in.
  const auto look = [&] {
    for (auto [x, y] : {std::pair{44, 35}, {608, 35}, {320, 35}, {320, 9}, {636, 197}})
      seen.push_back(shown(x, y * 12 / 5 + 1));
  };
  // One step runs each time the program waits for a key without a deadline. The last looks at the
  // screen before it asks to quit, while the menu is still shown.
  ScriptedWindow scripted(*backend, {
                                        pushReturn, // the health warning
                                        [] { pushText("1"); },
                                        pushReturn, // the rider's slot
                                        [&] {
                                          look();
                                          pushQuit(); // at the menu
                                        },
                                    });
  EXPECT_EQ(runProgram(scripted), 0);
  const std::vector<Rgb> expected{Palette[2], Palette[4], Palette[1], Palette[1], Palette[1]};
  // If the program never got as far as the menu, seen is empty and the comparison fails.
  EXPECT_EQ(seen, expected);
  // The wrapper still refers to the backend, so it must not be used after this line.
  backend.reset();
}

// With the window gone, a wait with a deadline gives nothing, but an endless wait must give Quit.
// Otherwise a program waiting for a key could never end.
TEST_F(WindowBackendTest, AnsweringAfterRestore) {
  backend->restore();
  EXPECT_FALSE(backend->nextEvent(HostClock::monotonicNow()));
  const auto event = backend->nextEvent(std::nullopt);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, Kind::Quit);
}
} // namespace
