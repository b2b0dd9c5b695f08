#pragma once
#include <cstdint>
#include <string_view>

namespace rideo {

// A measured pulse on the phase panel, in the panel's colours, as a heart and the figure:
// beside the label during a pulse check, else centred on row 22, which the panel leaves
// empty. Draw it after the panel.
void showHeartRate(std::int16_t bpm, bool pulseCheck, std::string_view label);
} // namespace rideo
