#include "workout/pacing.h"
#include "console/clock.h"
#include "console/console.h"

std::string paceWait(float interval) {
  // The monotonic clock, so a wait over midnight still lasts its interval.
  const Clock::Deadline deadline = Clock::after(interval);
  for (;;) {
    std::string key = Console::pollKey();
    if (!key.empty()) {
      return key;
    }
    if (Clock::reached(deadline)) {
      return "";
    }
    Console::waitForKey(deadline);
  }
}
