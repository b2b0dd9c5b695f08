#include "console/backends/sdl/window_backend.h"
#include "console/backends/common/host_clock.h"
#include "console/backends/common/poll_slack.h"
#include "console/backends/common/quiet_stderr.h"
#include "console/backends/sdl/key_translation.h"
#include "console/backends/sdl/present_geometry.h"
#include "console/backends/sdl/sdl_speaker.h"
#include "console/backends/sdl/session_bus.h"
#include "console/backends/sdl/subsystem_lock.h"
#include "console/backends/sdl/window_icon.h"
#include "console/backends/sdl/window_manager.h"
#include "console/backends/sdl/window_presenter.h"
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace rideo {

namespace {
constexpr int LeastWidth = 320;
constexpr int LeastHeight = 240;
// How long the window's end waits for the sound's start to let SDL's subsystems go.
constexpr std::chrono::milliseconds SubsystemWait{300};

WindowSize initialSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    return {640, 480};
  return Present::firstWindow(usable.w, usable.h);
}

// SDL waits in whole milliseconds, so the rest of a wait after its slack is slept
// precisely, and a half-second step does not run up to a millisecond long.
void sleepPrecisely(Nanos left) {
  timespec pause{0, static_cast<long>(left)};
  ::nanosleep(&pause, nullptr);
}

int wholeMilliseconds(Nanos wait) {
  return static_cast<int>(std::min<Nanos>(wait / 1'000'000, INT_MAX));
}

class WindowBackend final : public Backend {
public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), renderer_(renderer), speaker_(HostClock::monotonicNow),
        wakeEvent_(SDL_RegisterEvents(1)) {
    quiet_.emplace();
  }
  ~WindowBackend() override { restore(); }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool start() { return WindowPresent::start(presenter_, renderer_); }

  void present(const Screen& screen) override {
    if (restored_)
      return;
    WindowPresent::show(presenter_, screen);
    speaker_.open();
  }

  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    for (;;) {
      if (!pending_.empty()) {
        const InputEvent event = pending_.front();
        pending_.pop_front();
        return event;
      }
      if (restored_)
        return deadline ? std::nullopt : std::optional(InputEvent{InputEvent::Kind::Quit, {}});
      SDL_Event event;
      if (!deadline) {
        if (!SDL_WaitEvent(&event))
          return InputEvent{InputEvent::Kind::Failed, {}};
      } else {
        Nanos left = *deadline - HostClock::monotonicNow();
        const Nanos first = PollSlack::firstPart(left);
        if (left > 0 && first == left) {
          sleepPrecisely(left);
          left = 0;
        }
        const bool got = left <= 0 ? SDL_PollEvent(&event)
                                   : SDL_WaitEventTimeout(&event, wholeMilliseconds(first));
        if (!got) {
          if (left <= 0)
            return std::nullopt;
          continue;
        }
      }
      handle(event);
      if (std::exchange(woken_, false))
        return std::nullopt;
    }
  }

  // SDL's queue takes events from any thread.
  void wake() override {
    if (wakeEvent_ == static_cast<Uint32>(-1))
      return;
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  Nanos monotonicNow() override { return HostClock::monotonicNow(); }
  LocalDateTime localNow() override { return HostClock::localNow(); }
  ToneSink& speaker() override { return speaker_; }
  bool interactive() override { return true; }

  void restore() override {
    if (restored_)
      return;
    restored_ = true;
    speaker_.stop();
    WindowPresent::stop(presenter_);
    SDL_StopTextInput();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    // Should the sound's start still hold SDL's subsystems, the program is ending anyway.
    std::unique_lock subsystems(SdlSubsystems::lock(), std::defer_lock);
    if (subsystems.try_lock_for(SubsystemWait))
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    quiet_.reset();
  }

private:
  void handle(const SDL_Event& event) {
    if (event.type == wakeEvent_ && wakeEvent_ != static_cast<Uint32>(-1)) {
      woken_ = true;
      return;
    }
    switch (event.type) {
    case SDL_QUIT:
      pending_.push_back({InputEvent::Kind::Quit, {}});
      break;
    case SDL_KEYDOWN:
      keyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      if (textAccepted_)
        for (const InputEvent& key : KeyTranslation::textInput(event.text.text))
          pending_.push_back(key);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        WindowPresent::redraw(presenter_);
        break;
      default:
        break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      WindowPresent::reload(presenter_);
      WindowPresent::redraw(presenter_);
      break;
    case SDL_RENDER_TARGETS_RESET:
      WindowPresent::redraw(presenter_);
      break;
    default:
      break;
    }
  }

  void keyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if (KeyTranslation::togglesFullScreen(sym, mod)) {
      textAccepted_ = false;
      if (!key.repeat)
        toggleFullScreen();
      return;
    }
    const KeyTranslation::KeyDown result = KeyTranslation::keyDown(sym, mod);
    textAccepted_ = result.textAccepted;
    if (!result.event)
      return;
    if (result.event->kind == InputEvent::Kind::ModifierPress && key.repeat)
      return;
    pending_.push_back(*result.event);
  }

  void toggleFullScreen() {
    if (coverOn_) {
      uncover();
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
      SDL_SetWindowFullscreen(window_, 0);
    } else if (WindowManager::present(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      cover();
    }
    WindowPresent::redraw(presenter_);
  }

  // Without a window manager a request for full screen goes unanswered, while SDL takes
  // the window for the display's size and the picture is cut off: the window itself is
  // made to cover the display, and put back as it was.
  void cover() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
      return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    coverOn_ = true;
  }

  void uncover() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    coverOn_ = false;
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowPresenter presenter_;
  SdlSpeaker speaker_;
  std::optional<QuietStderr> quiet_; // while the window is ours
  std::deque<InputEvent> pending_;
  bool textAccepted_ = true;
  bool restored_ = false;
  bool coverOn_ = false; // covering the display by itself, for want of a window manager
  SDL_Rect windowed_{};  // where the window was before it covered the display
  Uint32 wakeEvent_;     // the event type wake() pushes; -1 when SDL had none to give
  bool woken_ = false;
};

// Two small frames a second need no graphics card: the software renderer keeps the
// OpenGL stack (tens of megabytes, a whole compiler under Mesa) out of the process.
SDL_Renderer* createRenderer(SDL_Window* window) {
  if (SDL_Renderer* r =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE))
    return r;
  return SDL_CreateRenderer(window, -1, 0);
}

// The desktop shows it in the task bar and the window switcher (_NET_WM_ICON on X11).
void setIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(WindowIconPixels), WindowIconSize, WindowIconSize, 32,
      WindowIconSize * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!icon)
    return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Without a driver asked for by name, SDL falls back to ones that show nothing.
bool showsAWindow() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked)
    return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

bool startVideo(std::string& why) {
  QuietStderr quiet; // display libraries complain there about displays they cannot reach
  std::lock_guard subsystems(SdlSubsystems::lock());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (showsAWindow())
    return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}
} // namespace

std::unique_ptr<Backend> makeWindowBackend(std::string& why) {
  SessionBus::keepToOwn();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!startVideo(why))
    return nullptr;
  const WindowSize size = initialSize();
  SDL_Window* window =
      SDL_CreateWindow("RIDEOMETRICS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? createRenderer(window) : nullptr;
  if (!renderer) {
    why = SDL_GetError();
    if (window)
      SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, LeastWidth, LeastHeight);
  setIcon(window);
  SDL_StartTextInput();
  auto backend = std::make_unique<WindowBackend>(window, renderer);
  if (!backend->start())
    return nullptr; // the destructor closes the window again
  return backend;
}
} // namespace rideo
