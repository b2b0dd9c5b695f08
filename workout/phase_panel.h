#pragma once
#include <cstdint>
#include <string_view>

namespace rideo {

// Clears the text viewport in the phase's colours and shows the label, speed, whole
// seconds and whole metres, each centred; a zero value leaves its row empty.
void showPhasePanel(int foreground, int background, std::string_view label, std::int16_t speed,
                    float elapsedSeconds, float meters);
} // namespace rideo
