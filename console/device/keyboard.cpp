#include "console/device/keyboard.h"

namespace rideo {

namespace {
// A PC's buffer holds 15 keys and drops a key that finds it full, so a held key's repeats
// cannot run on for long after it is let go.
constexpr std::size_t BufferLimit = 15;
} // namespace

namespace Keyboard {
KeyboardEvent pump(DeviceState& state, std::optional<Nanos> deadline) {
  state.backend->present(state.screen);
  auto event = state.backend->nextEvent(deadline);
  if (!event)
    return KeyboardEvent::Nothing;
  switch (event->kind) {
  case InputEvent::Kind::Key:
    ++state.keyPresses;
    if (state.keys.size() < BufferLimit)
      state.keys.push_back(event->key);
    break;
  case InputEvent::Kind::ModifierPress:
    ++state.keyPresses;
    break;
  case InputEvent::Kind::Break:
    state.keys.clear();
    return KeyboardEvent::Break;
  case InputEvent::Kind::Quit:
    return KeyboardEvent::Quit;
  case InputEvent::Kind::Failed:
    return KeyboardEvent::Failed;
  }
  return KeyboardEvent::Arrived;
}

std::optional<Key> take(DeviceState& state) {
  if (state.keys.empty())
    return std::nullopt;
  Key key = state.keys.front();
  state.keys.pop_front();
  return key;
}

void discardAll(DeviceState& state) {
  state.keys.clear();
}
} // namespace Keyboard
} // namespace rideo
