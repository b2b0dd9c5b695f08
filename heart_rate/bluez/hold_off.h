#pragma once
#include <algorithm>
#include <chrono>

namespace rideo {

// A call that failed, or did not do what it should, is made again only after a wait that
// doubles while it keeps failing, up to LongestRetry, for as long as the program runs.
using RetryClock = std::chrono::steady_clock;
inline constexpr RetryClock::duration FirstRetry = std::chrono::seconds(2);
inline constexpr RetryClock::duration LongestRetry = std::chrono::seconds(30);

struct HoldOff {
  RetryClock::time_point until{}; // not before
  RetryClock::duration wait = FirstRetry;
};

// Holds the call off from `now` and doubles the next wait; gives when it may be made again.
inline RetryClock::time_point holdOff(HoldOff& held, RetryClock::time_point now) {
  held.until = now + held.wait;
  held.wait = std::min(2 * held.wait, LongestRetry);
  return held.until;
}
} // namespace rideo
