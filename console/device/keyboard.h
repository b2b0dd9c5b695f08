#pragma once
#include "console/backend/key.h"
#include "console/backend/time_types.h"
#include "console/device/device_state.h"
#include <optional>

namespace rideo {

// What one look at the backend's input brought.
enum class KeyboardEvent { Nothing, Arrived, Break, Quit, Failed };

// The keyboard buffer, fed from the backend. What a break, a closed window or a failed
// device means to the program is the services' to say.
namespace Keyboard {
// Shows the screen, then takes what the backend delivers until one event has arrived or
// the deadline (none: no limit) has passed. A break empties the buffer.
KeyboardEvent pump(DeviceState& state, std::optional<Nanos> deadline);
std::optional<Key> take(DeviceState& state);
void discardAll(DeviceState& state);
} // namespace Keyboard
} // namespace rideo
