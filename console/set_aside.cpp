#include "console/set_aside.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/device/screen_cells.h"
#include "console/devices.h"
#include "console/graphics_screen.h"
#include <memory>

namespace rideo {

namespace {
struct SetAside {
  Key key{};
  std::function<void(int)> draw;
  int views = 1;
  bool showing = false;
};

SetAside& current() {
  static SetAside aside;
  return aside;
}

// Everything of the device that a page drawn through the console services can change.
struct DisplayState {
  Screen screen;
  int viewTop, viewBottom, foreground, background;
  GraphicsViewport viewport;
};

class PutBack {
public:
  explicit PutBack(DeviceState& state)
      : state_(state), saved_(std::make_unique<DisplayState>(
                           DisplayState{state.screen, state.viewTop, state.viewBottom,
                                        state.foreground, state.background, state.viewport})) {}
  ~PutBack() {
    // The backends tell a change by the version, so it moves on rather than back.
    const std::uint64_t version = state_.screen.version;
    state_.screen = saved_->screen;
    state_.screen.version = version;
    state_.viewTop = saved_->viewTop;
    state_.viewBottom = saved_->viewBottom;
    state_.foreground = saved_->foreground;
    state_.background = saved_->background;
    state_.viewport = saved_->viewport;
    ScreenCells::touch(state_);
    current().showing = false;
  }
  PutBack(const PutBack&) = delete;
  PutBack& operator=(const PutBack&) = delete;

private:
  DeviceState& state_;
  std::unique_ptr<DisplayState> saved_;
};
} // namespace

namespace Keyboard {
void setAside(Key key, std::function<void(int)> draw, int views) {
  current() = SetAside{key, std::move(draw), views, false};
}

bool isSetAside(Key key) {
  const SetAside& aside = current();
  return aside.draw && !aside.showing && key == aside.key;
}

void showAside() {
  SetAside& aside = current();
  if (!aside.draw || aside.showing)
    return;
  DeviceState& state = Devices::state();
  aside.showing = true;
  PutBack putBack(state);
  // A fresh page, as entering the graphics mode from the text mode makes it.
  state.screen.mode = DisplayMode::Text;
  GraphicsScreen::enter();
  state.screen.cursorRow = 1;
  state.screen.cursorColumn = 1;
  state.screen.cursorVisible = false;
  aside.draw(0);
  // Keys typed before the page came are the entry's; the page takes the next one pressed.
  std::deque<Key> typedAhead;
  typedAhead.swap(state.keys);
  for (int view = 0;;) {
    const std::optional<Key> key = take(state);
    if (!key) {
      Devices::pump(std::nullopt);
      continue;
    }
    if (aside.views <= 1 || *key != aside.key)
      break;
    view = (view + 1) % aside.views;
    state.screen.mode = DisplayMode::Text;
    GraphicsScreen::enter();
    aside.draw(view);
  }
  state.keys.insert(state.keys.begin(), typedAhead.begin(), typedAhead.end());
}
} // namespace Keyboard
} // namespace rideo
