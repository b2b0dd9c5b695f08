#pragma once
#include <cstddef>
#include <string_view>

namespace rideo {

// `count` decimal digits from `at` as a number, for the dates and times written with a
// fixed width; false for anything but a digit there. The text holds them: the caller has
// checked its length.
inline bool fixedDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}
} // namespace rideo
