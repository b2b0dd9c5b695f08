/*
 * Checks laterDate, which moves a month-day-year text by a number of days, forwards or backwards,
 * and returns an empty text for a non-date.
 */
#include "rules/day_number.h"
#include "rules/later_date.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(LaterDate, StepsThroughTheCalendar) {
  struct Case {
    const char* from;
    int days;
    const char* expected;
  };
  // Dates before 1980 work here, unlike in dayNumber: going back 3875 days from day 3875 lands on
  // 12-31-1979.
  const Case cases[] = {
      {"08-10-1990", 0, "08-10-1990"},     {"08-10-1990", 1, "08-11-1990"},
      {"12-31-1990", 1, "01-01-1991"},     {"02-28-1992", 1, "02-29-1992"},
      {"02-28-1991", 1, "03-01-1991"},     {"02-28-2000", 1, "02-29-2000"},
      {"02-28-1900", 1, "03-01-1900"},     {"03-01-1992", -1, "02-29-1992"},
      {"12-31-1979", 1, "01-01-1980"},     {"12-30-1999", 2, "01-01-2000"},
      {"08-10-1990", -3875, "12-31-1979"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(laterDate(c.from, c.days), c.expected) << c.from << " + " << c.days;
}

TEST(LaterDate, AgreesWithTheDayNumbers) {
  // Steps of 37 days reach into 2012, crossing the leap day of 2000.
  for (int days = 0; days < 12000; days += 37)
    EXPECT_EQ(dayNumber(laterDate("01-01-1980", days)), days + 1) << days;
}

TEST(LaterDate, ANonDateGivesNothing) {
  // "8-10-90" is refused although dayNumber reads it, so the two functions do not accept the same
  // texts.
  for (const char* text : {"", "8-10-90", "02-29-1991", "13-01-1990", "08-10-199x", "08/10/1990"})
    EXPECT_EQ(laterDate(text, 1), "") << text;
}
} // namespace
