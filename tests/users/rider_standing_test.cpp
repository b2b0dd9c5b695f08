/*
 * Checks riderStanding, which works out from a stored profile and a given day what level the rider
 * will have, how long it lasts and how many rides raise it. One table of cases feeds two tests:
 * the first compares the results with written-down values, the second compares the last day kept
 * with applyLevelDecay, the rule the program itself uses. The remaining tests cover the plan, the
 * cleaning of stored texts and the test for an empty record.
 */
#include "rules/day_number.h"
#include "rules/later_date.h"
#include "rules/progression.h"
#include "users/rider_standing.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace rideo;

namespace {
using std::nullopt;

// Dates are given from the newest to the oldest. Those left out become ten spaces, so a case with
// one date has three blank ones and not three empty strings.
UserProfile rider(std::int16_t level, std::array<std::string, 4> dates) {
  UserProfile profile;
  profile.slot = 2;
  profile.name = "Ann                 ";
  profile.age = 35;
  profile.startDate = "01-01-1990";
  profile.level = level;
  for (std::string& date : dates)
    date.resize(10, ' ');
  profile.workoutDates = dates;
  return profile;
}

LevelTable builtInLevels() {
  LevelTable levels;
  levels.load();
  return levels;
}

// One rider on one day and what must come out. An empty keepLevelUntil means there is no last day
// to name: the drop is already due, the level cannot drop, or a date cannot be counted.
struct RuleCase {
  const char* what;
  std::int16_t level;
  std::array<std::string, 4> dates;
  const char* today;
  int levelAtNextStart;
  std::optional<std::string> keepLevelUntil;
  std::optional<int> daysSinceLastRide;
  std::optional<int> ridesToRaiseLevel;
};

// The cases sit in pairs on both sides of a limit. A level lasts through the seventh day after the
// last ride: 08-01 gives 08-08, and on 08-09 level 4 becomes 3. Rides to raise are counted as one
// a day from today: with 08-05 and 07-31 behind, a ride on 08-08 has its oldest of three 8 days
// back, but one on 08-09 counts 08-05, 08-08 and 08-09, so the answer is 2.
const RuleCase RuleCases[] = {
    {"last ride 7 days ago keeps the level; today is its last day",
     4,
     {"08-01-1990"},
     "08-08-1990",
     4,
     "08-08-1990",
     7,
     3},
    {"last ride 8 days ago drops it at the next start",
     4,
     {"08-01-1990"},
     "08-09-1990",
     3,
     nullopt,
     8,
     3},
    {"3 a week: the oldest of three rides 7 days back rises",
     5,
     {"08-05-1990", "08-01-1990"},
     "08-08-1990",
     5,
     "08-12-1990",
     3,
     1},
    {"3 a week: 8 days back does not; tomorrow's ride does",
     5,
     {"08-05-1990", "07-31-1990"},
     "08-08-1990",
     5,
     "08-12-1990",
     3,
     2},
    {"4 a week: the oldest of four rides 7 days back rises",
     8,
     {"08-07-1990", "08-05-1990", "08-01-1990"},
     "08-08-1990",
     8,
     "08-14-1990",
     1,
     1},
    {"4 a week: 8 days back does not",
     8,
     {"08-07-1990", "08-05-1990", "07-31-1990"},
     "08-08-1990",
     8,
     "08-14-1990",
     1,
     2},
    {"level 7 counts three rides",
     7,
     {"08-07-1990", "08-06-1990", "07-20-1990"},
     "08-08-1990",
     7,
     "08-14-1990",
     1,
     1},
    {"level 8 counts four",
     8,
     {"08-07-1990", "08-06-1990", "07-20-1990"},
     "08-08-1990",
     8,
     "08-14-1990",
     1,
     2},
    {"level 12 never rises",
     12,
     {"08-07-1990", "08-06-1990", "08-05-1990", "08-04-1990"},
     "08-08-1990",
     12,
     "08-14-1990",
     1,
     nullopt},
    {"level 12 after a pause shows 11 and takes four rides back",
     12,
     {"08-01-1990", "07-31-1990", "07-30-1990", "07-29-1990"},
     "08-11-1990",
     11,
     nullopt,
     10,
     4},
    {"level 1 cannot drop", 1, {"10-14-1989"}, "08-10-1990", 1, nullopt, 300, 3},
    {"level 0 has no plan and never rises", 0, {}, "08-10-1990", 0, nullopt, nullopt, nullopt},
    {"a level above the table falls back to no plan",
     13,
     {"08-07-1990"},
     "08-08-1990",
     13,
     "08-14-1990",
     1,
     nullopt},
    {"a level below the table", -1, {"08-07-1990"}, "08-08-1990", -1, nullopt, 1, nullopt},
    {"across the new year", 3, {"12-30-1990", "12-29-1990"}, "01-02-1991", 3, "01-06-1991", 3, 1},
    {"a week from 02-25 in a leap year", 4, {"02-25-1992"}, "02-28-1992", 4, "03-03-1992", 3, 2},
    {"a week from 02-25 in another year", 4, {"02-25-1991"}, "02-28-1991", 4, "03-04-1991", 3, 2},
    {"after 1999", 4, {"12-20-2026", "12-18-2026"}, "12-23-2026", 4, "12-27-2026", 3, 1},
    {"today before 1980 has no day number: no drop, every ride rises",
     4,
     {"05-01-1979"},
     "06-01-1979",
     4,
     nullopt,
     nullopt,
     1},
    {"no last ride drops the level", 5, {}, "08-08-1990", 4, nullopt, nullopt, 3},
    {"a last ride after today", 5, {"08-20-1990"}, "08-08-1990", 5, "08-27-1990", -12, 2},
};

TEST(RiderStanding, FollowsTheLevelRulesAtTheirBoundaries) {
  const LevelTable levels = builtInLevels();
  for (const RuleCase& c : RuleCases) {
    SCOPED_TRACE(c.what);
    const RiderStanding s = riderStanding(rider(c.level, c.dates), levels, c.today);
    EXPECT_EQ(s.levelAtNextStart, c.levelAtNextStart);
    EXPECT_EQ(s.keepLevelUntil, c.keepLevelUntil);
    EXPECT_EQ(s.daysSinceLastRide, c.daysSinceLastRide);
    EXPECT_EQ(s.ridesToRaiseLevel, c.ridesToRaiseLevel);
    // An empty count compares unequal to 1, so a rider who cannot rise must give false here.
    EXPECT_EQ(s.rideTodayRaisesLevel, c.ridesToRaiseLevel == 1);
    // Levels 0 to 12 are valid, 0 being the one without a plan. The cases with 13 and -1 must be
    // marked, yet still get a standing.
    EXPECT_EQ(s.damaged, c.level < 0 || c.level > 12);
  }
}

// What the program does on that day: load the rider and apply the decay.
int levelShownOn(const UserProfile& profile, const std::string& day) {
  // The decay changes the profile it is given, so it works on a copy and the caller can ask about
  // several days.
  UserProfile loaded = profile;
  applyLevelDecay(loaded, dayNumber(day));
  return loaded.level;
}

// For a last ride on 08-01 at level 4, the program must still show 4 on 08-08 and show 3 on 08-09.
// A change to the seven days in one of the two rules alone fails here.
TEST(RiderStanding, TheLastDayKeptIsTheDayBeforeTheProgramLowersTheLevel) {
  const LevelTable levels = builtInLevels();
  for (const RuleCase& c : RuleCases) {
    SCOPED_TRACE(c.what);
    const UserProfile profile = rider(c.level, c.dates);
    const RiderStanding s = riderStanding(profile, levels, c.today);
    // With no last day there is nothing to compare.
    if (!s.keepLevelUntil)
      continue;
    EXPECT_EQ(levelShownOn(profile, *s.keepLevelUntil), c.level);
    EXPECT_EQ(levelShownOn(profile, laterDate(*s.keepLevelUntil, 1)), c.level - 1);
  }
}

TEST(RiderStanding, ThePlanIsThatOfTheLevelShownAtTheNextStart) {
  const LevelTable levels = builtInLevels();
  // Eight days without a ride take level 8 to 7. The stored level stays 8 in the standing, but the
  // plan is already that of level 7, with three rides a week where level 8 has four.
  const RiderStanding dropped = riderStanding(rider(8, {"08-01-1990"}), levels, "08-09-1990");
  EXPECT_EQ(dropped.level, 8);
  EXPECT_EQ(dropped.levelAtNextStart, 7);
  EXPECT_EQ(dropped.plan.perWeek, 3);
  EXPECT_EQ(dropped.plan.minutes, 16);
  EXPECT_EQ(dropped.plan.speed, 20);
  EXPECT_EQ(dropped.metersPerRide, 12800); // the summary's figure: warm-up and cool-down too

  const RiderStanding first = riderStanding(rider(1, {"08-08-1990"}), levels, "08-09-1990");
  EXPECT_EQ(first.metersPerRide, 7466);
  // Level 0 has no plan, so its distance must be zero.
  const RiderStanding none = riderStanding(rider(0, {}), levels, "08-09-1990");
  EXPECT_EQ(none.metersPerRide, 0);
}

TEST(RiderStanding, StoredTextsAreShownSafelyAndAControlByteMarksDamage) {
  const LevelTable levels = builtInLevels();
  struct TextCase {
    std::string name;
    std::string shown;
    bool damaged;
  };
  // Spaces and zero bytes at the end are cut off, and a zero byte inside becomes a space; neither
  // marks damage. Other control bytes each become one question mark and do: the name with an
  // escape, a bell and a DEL shows three. The last case gives its length of 4, as the string would
  // otherwise end at the zero byte.
  const TextCase cases[] = {
      {"Ann" + std::string(17, ' '), "Ann", false},
      {std::string(20, '\0'), "", false},
      {"Jos\x82" + std::string(16, ' '), "Jos\xC3\xA9", false}, // the PC's e acute
      {"A\x1b[2Jnn\x07\x7f" + std::string(12, ' '), "A?[2Jnn??", true},
      {std::string("A\0nn", 4) + std::string(16, '\0'), "A nn", false},
  };
  for (const TextCase& c : cases) {
    UserProfile profile = rider(4, {"08-08-1990"});
    profile.name = c.name;
    const RiderStanding s = riderStanding(profile, levels, "08-09-1990");
    EXPECT_EQ(s.name, c.shown);
    EXPECT_EQ(s.damaged, c.damaged) << c.shown;
  }
}

TEST(RiderStanding, ADateThatIsNoDateMarksDamageWhileABlankOneDoesNot) {
  const LevelTable levels = builtInLevels();
  // Three kinds of blank: an empty text that rider() fills with spaces, ten zero bytes, and a date
  // left out.
  UserProfile profile = rider(4, {"08-08-1990", "", std::string(10, '\0')});
  EXPECT_FALSE(riderStanding(profile, levels, "08-09-1990").damaged);
  // Month 13 and day 45 have the form of a date but no place in the calendar. The text is still
  // shown as stored, so the damage can be seen, while a blank date shows as empty.
  profile.workoutDates[3] = "13-45-1990";
  const RiderStanding s = riderStanding(profile, levels, "08-09-1990");
  EXPECT_TRUE(s.damaged);
  EXPECT_EQ(s.rideDates[3], "13-45-1990");
  EXPECT_EQ(s.rideDates[2], "");
}

TEST(RiderStanding, ARecordHoldsARiderUnlessItIsAllZerosAndSpaces) {
  UserRecord record;
  EXPECT_FALSE(holdsRider(record));
  record.bytes.fill(' ');
  // Spaces and zeros mixed in one record still count as empty.
  record.bytes[30] = record.bytes[31] = record.bytes[32] = record.bytes[33] = 0;
  EXPECT_FALSE(holdsRider(record));
  record.bytes[32] = 1; // a level alone
  EXPECT_TRUE(holdsRider(record));
  // A cleared record again, so that the single letter in byte 0 decides the result and not the
  // level set before.
  record = UserRecord{};
  record.bytes[0] = 'A';
  EXPECT_TRUE(holdsRider(record));
}
} // namespace
