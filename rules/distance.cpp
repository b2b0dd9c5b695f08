#include "rules/distance.h"

namespace rideo {

float distanceMeters(std::int16_t speed, float seconds) {
  // The product is a 16-bit integer, so speeds above 32 wrap.
  const auto speedTimes1000 = static_cast<std::int16_t>(speed * 1000);
  float metres = static_cast<float>(speedTimes1000) * seconds;
  metres *= 1.6f;
  return metres / 3600.0f;
}
} // namespace rideo
