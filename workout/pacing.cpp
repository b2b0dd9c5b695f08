#include "workout/pacing.h"
#include "console/clock.h"
#include "console/console.h"

namespace rideo {

std::optional<Key> paceWait(float interval) {
  // The monotonic clock, so a wait over midnight still lasts its interval.
  const Clock::Deadline deadline = Clock::after(interval);
  for (;;) {
    if (std::optional<Key> key = Console::takeKey())
      return key;
    if (Clock::reached(deadline))
      return std::nullopt;
    Console::waitForKey(deadline);
  }
}
} // namespace rideo
