#pragma once
#include <cstdint>

namespace rideo {

// Metres ridden in `seconds` at `speed` miles per hour, at 1.6 kilometres to the mile.
float distanceMeters(std::int16_t speed, float seconds);
} // namespace rideo
