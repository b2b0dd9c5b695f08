/*
 * Checks that centred pads on the left only, and that it throws FatalError for a text two
 * characters too wide.
 */
#include "console/fatal.h"
#include "rules/centring.h"
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

namespace {
TEST(Centring, PutsTheOddColumnOnTheRight) {
  // Half the free width is rounded down: "WARM-UP" leaves 73 columns, so 36 spaces go before it.
  const struct {
    std::string text;
    std::size_t spaces;
  } cases[] = {
      {"WARM-UP", 36},
      {"PULSE CHECK", 34},
      {"Prepare to start...", 30},
      {"**** WARNING ****", 31},
      {"", 40},
      {std::string(79, 'x'), 0},
      {std::string(80, 'x'), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(centred(c.text, 80), std::string(c.spaces, ' ') + c.text) << c.text;
  }
}

TEST(Centring, RefusesATextWiderThanTheWidth) {
  EXPECT_THROW(centred(std::string(82, 'x'), 80), FatalError);
}
} // namespace
