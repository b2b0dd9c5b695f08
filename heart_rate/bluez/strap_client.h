#pragma once
#include "heart_rate/strap_choice.h"

class StrapFeed;

namespace StrapClient {
// Talks to BlueZ on the system bus until the feed's stop descriptor is readable: finds and
// connects the strap, starts its notifications and hands each beat to the feed; reconnects a
// lost link; on the way out stops the notifications and the discovery it started. Returns
// early only when no system bus opens. Throws nothing.
void run(const StrapChoice& choice, StrapFeed& feed) noexcept;
} // namespace StrapClient
