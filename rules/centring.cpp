/*
 * Pads a text on the left with half the spare columns, rounded down; a text even one character
 * wider than the width goes to fail instead.
 */
#include "rules/centring.h"
#include "console/fatal.h"
#include "console/run_time_errors.h"
#include <cmath>

namespace rideo {

std::string centred(std::string_view text, float width) {
  const float margin = std::floor((width - static_cast<float>(text.size())) / 2);
  if (margin < 0)
    fail(RunTimeError::IllegalFunctionCall, Where::current());
  std::string line(static_cast<std::size_t>(margin), ' ');
  line += text;
  return line;
}
} // namespace rideo
