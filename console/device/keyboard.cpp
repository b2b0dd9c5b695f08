#include "console/device/keyboard.h"
#include "console/device/device_state.h"
#include "console/fatal.h"

namespace {
// A PC's buffer holds 15 keys and drops a key that finds it full, so a held key's repeats
// cannot run on for long after it is let go.
constexpr std::size_t BufferLimit = 15;
} // namespace

namespace Keyboard {
bool pump(std::optional<Nanos> deadline) {
  DeviceState& state = deviceState();
  state.backend->present(state.screen);
  auto event = state.backend->nextEvent(deadline);
  if (!event)
    return false;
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
    throw BreakRequest{};
  case InputEvent::Kind::Quit:
    throw QuitRequest{};
  case InputEvent::Kind::Failed:
    fail("Device unavailable", Where::current());
  }
  return true;
}

void drain() {
  DeviceState& state = deviceState();
  while (pump(state.backend->monotonicNow() - 1)) {
  }
}

std::optional<Key> take() {
  DeviceState& state = deviceState();
  if (state.keys.empty())
    return std::nullopt;
  Key key = state.keys.front();
  state.keys.pop_front();
  return key;
}

void discardAll() {
  deviceState().keys.clear();
}
} // namespace Keyboard
