#pragma once
#include "console/backend/time_types.h"

namespace rideo {

// The kernel may end a poll late by a thousandth of its timeout (half a millisecond in a
// quarter-step). A long wait therefore stops a little early, and the rest is waited for
// on its own, with a far smaller slack.
namespace PollSlack {
// A wait up to this long is waited whole: its slack is a couple of microseconds.
constexpr Nanos ShortWait = 2'000'000;
// How much of a wait of `left` to ask the system for first.
Nanos firstPart(Nanos left);
} // namespace PollSlack
} // namespace rideo
