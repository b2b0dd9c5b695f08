#pragma once
#include "console/backend/key.h"
#include "console/backend/time_types.h"
#include <optional>

// The keyboard buffer, fed from the backend. A break request is acted on wherever the
// keyboard is looked at.
namespace Keyboard {
// Shows the screen, then takes what the backend delivers until one event has arrived or
// the deadline (none: no limit) has passed. Gives whether an event arrived.
bool pump(std::optional<Nanos> deadline);
// Takes every event that has already arrived, without waiting.
void drain();
std::optional<Key> take();
void discardAll();
} // namespace Keyboard
