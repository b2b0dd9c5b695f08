/*
 * Sets TZ to fixed-offset zones and checks the offset that the local time reports, with the old TZ
 * put back after each.
 */
#include "console/backends/common/host_clock.h"
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace rideo;

namespace {
// Sets TZ for one test and puts back what was there.
struct TimeZone {
  // Empty when TZ was unset, so that the destructor removes the variable instead of leaving an
  // empty one.
  std::optional<std::string> before;
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      before = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (before)
      ::setenv("TZ", before->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
};
} // namespace

// POSIX zone strings count west as positive: "NST3:30" is 210 minutes behind UTC.
TEST(HostClock, LocalTimeCarriesTheZonesOffset) {
  const struct {
    const char* zone;
    int minutes;
  } cases[] = {{"UTC0", 0}, {"IST-5:30", 330}, {"NST3:30", -210}, {"XYZ-14", 840}};
  for (const auto& c : cases) {
    TimeZone zone(c.zone);
    EXPECT_EQ(HostClock::localNow().utcOffsetMinutes, c.minutes) << c.zone;
  }
}
