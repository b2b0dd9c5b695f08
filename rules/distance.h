#pragma once
#include <cstdint>

// Metres ridden in `seconds` at `speed` miles per hour, at 1.6 kilometres to the mile.
float distanceMeters(std::int16_t speed, float seconds);
