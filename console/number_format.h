#pragma once
#include <cstdint>
#include <string>

namespace rideo {

// The text form of a number: a space or "-", then the digits (singles to seven significant
// digits, in the plain or the exponent form); no trailing space.
std::string formatNumber(std::int16_t value);
std::string formatNumber(float value);
} // namespace rideo
