#include "console/set_aside.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/device/screen_cells.h"
#include "console/devices.h"
#include "console/graphics_screen.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace rideo {

namespace {
struct SetAside {
  Key key{};
  std::function<void(int)> draw;
  int views = 1;
};

// The keys set aside, and whether one's page shows: no page opens over another.
struct SetAsides {
  std::vector<SetAside> keys;
  bool showing = false;
};

SetAsides& current() {
  static SetAsides asides;
  return asides;
}

const SetAside* find(Key key) {
  const std::vector<SetAside>& keys = current().keys;
  const auto found =
      std::find_if(keys.begin(), keys.end(), [key](const SetAside& one) { return one.key == key; });
  return found == keys.end() ? nullptr : &*found;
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
  std::vector<SetAside>& keys = current().keys;
  std::erase_if(keys, [key](const SetAside& one) { return one.key == key; });
  if (draw)
    keys.push_back(SetAside{key, std::move(draw), views});
}

bool isSetAside(Key key) {
  return !current().showing && find(key);
}

void showAside(Key key) {
  const SetAside* found = find(key);
  if (!found || current().showing)
    return;
  // A copy: the page's own key may be set aside anew while it shows.
  const SetAside aside = *found;
  DeviceState& state = Devices::state();
  current().showing = true;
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
