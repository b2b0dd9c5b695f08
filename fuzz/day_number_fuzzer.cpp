/*
 * Feeds arbitrary bytes as text to dayNumber and aborts on a result outside 0 to LastDay, so text
 * that is no date must stay in range too.
 */
#include "rules/day_number.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace rideo;

// Days from 01-01-1980 to 12-31-9999.
constexpr DayNumber LastDay = 2929245;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const DayNumber day = dayNumber(text);
  if (day < 0 || day > LastDay)
    std::abort();
  return 0;
}
