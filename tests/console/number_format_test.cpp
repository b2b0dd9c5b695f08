/*
 * Compares formatNumber's text with tables of expected strings for 16-bit integers and for floats.
 * Numbers that are not negative carry a blank where the minus sign would stand. Floats show at
 * most seven significant digits, drop the zero before the point, and change to an exponent when
 * the plain form would need more places.
 */
#include "console/number_format.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rideo;

namespace {
struct IntegerCase {
  std::int16_t value;
  const char* text;
};
TEST(FormatNumberTest, Integers) {
  // -32768 has no positive partner in 16 bits, so negating the value first to get its digits would
  // overflow.
  const IntegerCase cases[] = {{0, " 0"},          {15, " 15"},        {-3, "-3"},
                               {-7, "-7"},         {45, " 45"},        {32767, " 32767"},
                               {-32768, "-32768"}, {-32767, "-32767"}, {10000, " 10000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
  }
}

struct SingleCase {
  float value;
  const char* text;
};
TEST(FormatNumberTest, Singles) {
  // The tables meet the limits from both sides: 9999999 has seven digits and stays plain, 10000000
  // has eight and becomes 1E+07. 12345678 is cut to seven digits by rounding, 1.234568. Negative
  // zero prints without its sign.
  const SingleCase cases[] = {
      {1234.0f, " 1234"},
      {1200.0f, " 1200"},
      {12.5f, " 12.5"},
      {0.5f, " .5"},
      {0.05f, " .05"},
      {0.25f, " .25"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {-0.00000015f, "-1.5E-07"},
      {7466.0f, " 7466"},
      {std::floor(7466.9f), " 7466"},
      {4.44f, " 4.44"},
      {-4.44f, "-4.44"},
      {32767.0f, " 32767"},
      {-32768.0f, "-32768"},
      {9999999.0f, " 9999999"},
      {1e7f, " 1E+07"},
      {1.5e7f, " 1.5E+07"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {123.456f, " 123.456"},
      {1e-7f, " .0000001"},  // last digit at 10^-7: still plain
      {1.2e-7f, " 1.2E-07"}, // last digit at 10^-8
      {0.0001234f, " .0001234"},
      {1e38f, " 1E+38"},
      {-1e-30f, "-1E-30"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {1e-10f, " 1E-10"},
      {99999.99f, " 99999.99"},
      // Seven nines and a rounding digit carry into a new leading digit.
      {std::nextafter(1e-16f, 0.0f), " 1E-16"},
      // An eighth digit of exactly 5 rounds up.
      {12345665.0f, " 1.234567E+07"},
      {12345675.0f, " 1.234568E+07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
  }
}

} // namespace
