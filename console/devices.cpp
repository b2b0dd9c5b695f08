#include "console/devices.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/fatal.h"
#include "console/files.h"
#include <memory>

namespace rideo {

namespace Devices {
DeviceState& state() {
  static DeviceState devices;
  return devices;
}

void start(Backend& backend) {
  Files::closeAll(); // a run that ended in a failure may have left one open
  DeviceState& devices = state();
  // Made anew in place: a temporary would put a whole page on the stack for good.
  std::destroy_at(&devices);
  std::construct_at(&devices);
  devices.backend = &backend;
}

void stop() {
  Files::closeAll();
  state().backend = nullptr;
}

const Screen& screen() {
  return state().screen;
}

bool pump(std::optional<Nanos> deadline) {
  switch (Keyboard::pump(state(), deadline)) {
  case KeyboardEvent::Nothing:
    return false;
  case KeyboardEvent::Arrived:
    return true;
  case KeyboardEvent::Break:
    throw BreakRequest{};
  case KeyboardEvent::Quit:
    throw QuitRequest{};
  case KeyboardEvent::Failed:
    break;
  }
  fail("Device unavailable", Where::current());
}

void drain() {
  while (pump(state().backend->monotonicNow() - 1)) {
  }
}
} // namespace Devices
} // namespace rideo
