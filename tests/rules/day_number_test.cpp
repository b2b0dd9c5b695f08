/*
 * Checks dayNumber, which turns a month-day-year text into a count of days where 01-01-1980 is 1
 * and 0 means no usable date. One parameterised body compares text and count for several tables of
 * cases, and a last test checks that subtracting two counts gives the days between them.
 */
#include "rules/day_number.h"
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

namespace {
struct DayCase {
  std::string text;
  DayNumber expected;
};

class DayNumberTable : public testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTable, GivesTheDayCount) {
  // The quotes in the failure message make blank or empty texts visible.
  EXPECT_EQ(dayNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// 02-29-1984 is 1521 because 1980 to 1983 hold 1461 days and the 29th of February is day 60 of its
// year. Dates before 1980 give 0, just as impossible ones do.
INSTANTIATE_TEST_SUITE_P(TwentiethCentury, DayNumberTable,
                         testing::Values(DayCase{"01-01-1980", 1}, DayCase{"12-31-1980", 366},
                                         DayCase{"01-01-1981", 367}, DayCase{"02-29-1984", 1521},
                                         DayCase{"03-01-1984", 1522}, DayCase{"02-29-1981", 0},
                                         DayCase{"08-10-1990", 3875}, DayCase{"8-10-90", 3875},
                                         DayCase{"12-31-1999", 7305}, DayCase{"12-31-1979", 0},
                                         DayCase{"13-01-1990", 0}, DayCase{"00-10-1990", 0},
                                         DayCase{"04-31-1990", 0}, DayCase{"04-00-1990", 0}));

// 2000 is a leap year and 2100 is not. The last day of 9999 still counts, while a five-digit year
// gives 0.
INSTANTIATE_TEST_SUITE_P(LaterCenturies, DayNumberTable,
                         testing::Values(DayCase{"01-01-2000", 7306}, DayCase{"02-29-2000", 7365},
                                         DayCase{"02-29-2100", 0}, DayCase{"03-01-2100", 43890},
                                         DayCase{"02-29-2024", 16131}, DayCase{"12-23-2026", 17159},
                                         DayCase{"12-31-9999", 2929245},
                                         DayCase{"01-01-10000", 0}));

// Two-digit years are taken as 19xx, so 80 to 99 fall in range, while 79 and 00 lie before 1980
// and give 0.
INSTANTIATE_TEST_SUITE_P(TwoDigitYears, DayNumberTable,
                         testing::Values(DayCase{"01-01-80", 1}, DayCase{"12-31-99", 7305},
                                         DayCase{"01-01-79", 0}, DayCase{"01-01-00", 0},
                                         DayCase{"01-01--10", 0}));

// The ten NUL characters need the counted string constructor, since a literal would end at the
// first one. The overlong numbers must give 0 rather than wrap round to a plausible field.
INSTANTIATE_TEST_SUITE_P(NoDate, DayNumberTable,
                         testing::Values(DayCase{"", 0}, DayCase{"08/10/1990", 0},
                                         DayCase{std::string(10, '\0'), 0},
                                         DayCase{"          ", 0}, DayCase{"08-10", 0},
                                         DayCase{"--", 0}, DayCase{"ab-cd-efgh", 0},
                                         DayCase{"99999-10-1990", 0},
                                         DayCase{"08-10-99999999999", 0}));

// Fields are read as far as their digits go, after leading spaces.
INSTANTIATE_TEST_SUITE_P(LooseFields, DayNumberTable,
                         testing::Values(DayCase{" 8- 10- 1990", 3875},
                                         DayCase{"08-10-1990 and more", 3875},
                                         DayCase{"08x-10y-1990z", 3875}));

TEST(DayNumber, DifferencesCountTheDaysBetween) {
  EXPECT_EQ(dayNumber("08-10-1990") - dayNumber("08-02-1990"), 8);
  EXPECT_EQ(dayNumber("01-03-2000") - dayNumber("12-28-1999"), 6);
  EXPECT_EQ(dayNumber("03-01-2100") - dayNumber("02-28-2100"), 1);
  EXPECT_EQ(dayNumber("01-01-2001") - dayNumber("01-01-2000"), 366);
}
} // namespace
