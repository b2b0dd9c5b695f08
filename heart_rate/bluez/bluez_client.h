#pragma once
#include "heart_rate/sensor_choice.h"

namespace rideo {

class SensorFeed;

namespace BluezClient {
// Talks to BlueZ on the system bus until the feed's stop descriptor is readable: finds and
// connects the strap and the bike (one device may be both), starts their notifications and
// hands each measurement to the feed; reconnects a lost link; on the way out stops the
// notifications and the discovery it started. A choice that is off is left alone. Returns
// early only when no system bus opens. Throws nothing.
void run(const SensorChoices& choices, SensorFeed& feed) noexcept;
} // namespace BluezClient
} // namespace rideo
