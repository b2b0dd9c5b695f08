/*
 * Feeds StartTime::parse texts made of date, T, time and offset, and checks what it reads from
 * good ones and that it refuses near misses. A result carries the instant in Unix seconds, the
 * offset in seconds and the local calendar fields.
 */
#include "ride_log/start_time.h"
#include <gtest/gtest.h>

using namespace rideo;

TEST(LoggedStart, ReadsTheLocalTimeAndTheInstant) {
  struct Case {
    const char* text;
    std::int64_t unix;
    int offset;
  };
  // The first three texts name one instant: 18:30:05 less 1 h and 12:00:05 plus 5 h 30 min are
  // both 17:30:05Z, so unix stays the same while the offset varies.
  const Case cases[] = {
      {"2026-12-24T18:30:05+01:00", 1798133405, 3600},   {"2026-12-24T17:30:05Z", 1798133405, 0},
      {"2026-12-24T12:00:05-05:30", 1798133405, -19800}, {"1970-01-01T00:00:00+00:00", 0, 0},
      {"2024-02-29T23:59:59+14:00", 1709200799, 50400},  {"2000-02-29T00:00:00Z", 951782400, 0},
  };
  for (const Case& c : cases) {
    const auto start = StartTime::parse(c.text);
    // An empty result must end the test here, because the next lines dereference it.
    ASSERT_TRUE(start) << c.text;
    EXPECT_EQ(start->unixSeconds, c.unix) << c.text;
    EXPECT_EQ(start->offsetSeconds, c.offset) << c.text;
  }
  const auto start = StartTime::parse("2026-12-24T18:30:05+01:00");
  EXPECT_EQ(start->year, 2026);
  EXPECT_EQ(start->month, 12);
  EXPECT_EQ(start->day, 24);
  // The fields keep the local clock: the hour is 18 although the instant is 17:30 UTC.
  EXPECT_EQ(start->hour, 18);
  EXPECT_EQ(start->minute, 30);
  EXPECT_EQ(start->second, 5);
}

TEST(LoggedStart, RefusesAnythingElse) {
  // "+026" fills the four places of the year but is not four digits, and 1900 was no leap year.
  for (const char* text : {"",
                           "2026-12-24",
                           "2026-12-24T18:30:05",
                           "2026-12-24 18:30:05+01:00",
                           "2026-12-24T18:30:05+0100",
                           "2026-12-24T18:30:05.5+01:00",
                           "2026-13-24T18:30:05+01:00",
                           "2026-00-24T18:30:05+01:00",
                           "2026-02-29T18:30:05+01:00",
                           "1900-02-29T18:30:05+01:00",
                           "2026-04-31T18:30:05+01:00",
                           "2026-12-24T24:00:00+01:00",
                           "2026-12-24T18:60:05+01:00",
                           "2026-12-24T18:30:60+01:00",
                           "2026-12-24T18:30:05+01:60",
                           "2026-12-24T18:30:05*01:00",
                           "2026-12-24T18:30:05z",
                           "+026-12-24T18:30:05+01:00",
                           "2026-12-24T18:30:05+01:00 ",
                           "2026-1a-24T18:30:05+01:00"})
    EXPECT_FALSE(StartTime::parse(text)) << text;
}
