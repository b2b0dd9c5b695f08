#pragma once
#include "console/backend/time_types.h"
#include <cstdint>
#include <optional>

namespace rideo {

// A speed as the panel shows it: in tenths of a mile an hour, rounded.
int tenthsOfMph(double kmh);

// Whether the rider is to pedal faster: once the measured speed, as shown, has been more than
// 1 mph under the level's pace for 5 s, until it is back within 1 mph or no longer measured.
struct PacePrompt {
  std::optional<Nanos> underSince{};
  bool faster = false;
};
inline constexpr Nanos PaceLagFor = 5 * NanosPerSecond;

// Takes the speed fresh at `now` (none when none is); gives whether to prompt.
bool stepPacePrompt(PacePrompt& prompt, std::optional<double> speedKmh, std::int16_t paceMph,
                    Nanos now);
} // namespace rideo
