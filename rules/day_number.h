#pragma once
#include <cstdint>
#include <string_view>

namespace rideo {

// Days counted from 1 for 01-01-1980; 0 for a text that is no date from then to 12-31-9999.
using DayNumber = std::int32_t;

// MM-DD-YYYY, also with short fields; a year below 100 is one of the 1900s.
DayNumber dayNumber(std::string_view text);
} // namespace rideo
