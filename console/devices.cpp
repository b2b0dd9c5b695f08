#include "console/devices.h"
#include "console/device/device_state.h"
#include "console/files.h"

namespace Devices {
void start(Backend& backend) {
  Files::closeAll(); // a run that ended in a failure may have left one open
  DeviceState& state = deviceState();
  state = DeviceState{};
  state.backend = &backend;
}

void stop() {
  Files::closeAll();
  deviceState().backend = nullptr;
}

const Screen& screen() {
  return deviceState().screen;
}
} // namespace Devices
