#pragma once
#include <cstdint>
#include <string_view>

namespace rideo {

// Red screen with the centred text on row 13 and count + 1 beep pairs; the last 500 Hz
// tone is cut off. Leaves the colours 7 on 0.
void countDown(std::int16_t count, std::string_view text);
// Two 10-tick tones back to back.
void twoToneBeep(std::int16_t firstHz, std::int16_t secondHz);
// Sweeps from baseHz - spanHz up to baseHz and back in 4 Hz steps of 0.3 tick.
void warble(std::int16_t repeats, std::int16_t baseHz, std::int16_t spanHz);
} // namespace rideo
