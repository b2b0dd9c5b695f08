/*
 * Holds one DeviceState, built on the first call and shared afterwards.
 */
#include "console/device/device_state.h"

DeviceState& deviceState() {
  static DeviceState state;
  return state;
}
