#include "console/devices.h"
#include "console/device_state.h"
#include "console/files.h"

DeviceState& deviceState() {
  static DeviceState state;
  return state;
}

namespace Devices {
void start(Backend& backend) {
  Files::closeAll(); // a run that ended in a failure may have left one open
  DeviceState& state = deviceState();
  state = DeviceState{};
  state.backend = &backend;
}

void stop() {
  deviceState().backend = nullptr;
}

Backend& backend() {
  return *deviceState().backend;
}
Screen& screen() {
  return deviceState().screen;
}
} // namespace Devices
