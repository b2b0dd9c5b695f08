/*
 * Reads the wall clock and the steady clock from the device backend, and pauses the program until
 * a time is up or a key is pressed. Wall time serves the date and the seconds since midnight,
 * while pauses and deadlines use monotonic time, so setting the clock does not disturb them.
 */
#include "console/clock.h"
#include "console/device/device_state.h"
#include "console/devices.h"
#include "console/set_aside.h"
#include <cmath>
#include <cstdio>

namespace rideo {

namespace {
// A clock tick is 65536 periods of the PC timer.
constexpr Nanos ticksToNanos(std::int64_t ticks) {
  return (ticks * 65536 * NanosPerSecond + TimerHz / 2) / TimerHz;
}
} // namespace

namespace Clock {
float seconds() {
  // Read once, so that all fields belong to the same moment. 01:02:03.50 gives 3723.5, and the
  // count starts again at midnight.
  const LocalDateTime t = Devices::state().backend->localNow();
  return static_cast<float>((t.hour * 60 + t.minute) * 60 + t.second) +
         static_cast<float>(t.hundredth) / 100.0f;
}

std::string today() {
  return dateText(Devices::state().backend->localNow());
}

std::string dateText(const LocalDateTime& t) {
  char text[16];
  // The remainders hold a usual date to ten characters, such as 07-04-1985, which fit the buffer
  // with the closing zero.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

void sleep(std::int32_t seconds) {
  DeviceState& state = Devices::state();
  Devices::drain();
  // Counted after the drain, so presses that were counted during it do not end the pause.
  std::uint64_t pressesBefore = state.keyPresses;
  std::optional<Nanos> deadline;
  // Other values set no deadline: sleep(0) waits until a key is pressed.
  if (seconds >= 1 && seconds <= 131071) {
    // 18.2 ticks a second in whole numbers, the fifth rounded to nearest: 10 seconds give 180 + 2
    // = 182 ticks, 3 give 54 + 1 = 55.
    const std::int64_t ticks = 18LL * seconds + (seconds + 2) / 5;
    deadline = state.backend->monotonicNow() + ticksToNanos(ticks);
  }
  while (state.keyPresses == pressesBefore) {
    if (deadline && state.backend->monotonicNow() >= *deadline)
      return;
    const std::size_t waiting = state.keys.size();
    Devices::pump(deadline);
    // A key set aside shows its page; the pause goes on to its end as if it had not come.
    if (state.keys.size() == waiting + 1 && Keyboard::isSetAside(state.keys.back())) {
      // The key is taken off the queue before its page is shown, and the press count is read
      // afresh afterwards, or the loop would end on that very key.
      const Key key = state.keys.back();
      state.keys.pop_back();
      Keyboard::showAside(key);
      pressesBefore = state.keyPresses;
    }
  }
}

LocalDateTime now() {
  return Devices::state().backend->localNow();
}

Nanos monotonicNow() {
  return Devices::state().backend->monotonicNow();
}

Deadline after(double seconds) {
  // Rounded to whole nanoseconds: 0.25 adds 250000000.
  return Deadline{Devices::state().backend->monotonicNow() + std::llround(seconds * 1e9)};
}

bool reached(Deadline deadline) {
  return Devices::state().backend->monotonicNow() >= deadline.at;
}
} // namespace Clock
} // namespace rideo
