/*
 * Puts half the spare width before the text, rounded down: 3 characters in 80 get 38 blanks. Text
 * wider than the width fails.
 */
#include "workout/centring.h"
#include "console/fatal.h"
#include <cmath>

std::string centred(std::string_view text, float width) {
  const float margin = std::floor((width - static_cast<float>(text.size())) / 2);
  if (margin < 0)
    fail("Illegal function call", Where::current());
  std::string line(static_cast<std::size_t>(margin), ' ');
  line += text;
  return line;
}
