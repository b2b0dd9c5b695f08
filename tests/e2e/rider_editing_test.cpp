/*
 * Each test types a whole editing session into the headless program and then checks the stored
 * profile byte by byte. A record has 74 bytes: the name in 0 to 19, a date at 20, the age at 30,
 * the level at 32 and four ten-character dates from 34.
 */
#include "tests/e2e/program_run.h"
#include <gtest/gtest.h>

namespace {
// The range must lie inside bytes, which is why the tests assert the file's size first.
std::string field(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
}

TEST(RiderEditing, EditStoresNameAgeAndLevel) {
  ProgramRun p("edit");
  const auto other = riderRecord("Other", 50, 7, "01-01-2026", {"12-22-2026"});
  auto bytes = other;
  // Two equal records, so the second starts at 74 and any stray write to the first shows.
  bytes.insert(bytes.end(), other.begin(), other.end());
  p.writeProfileBytes(bytes);
  // The rest typed once the prompts have come: more than 15 keys typed ahead through the
  // title and the warning's sounds would find the keyboard buffer full.
  p.backend.type("\r");
  p.backend.at(30);
  p.backend.type("2\re\re\rA name longer than twenty\r44\r9\rx\r");
  ASSERT_TRUE(p.run());
  const auto stored = p.profileBytes();
  ASSERT_EQ(stored.size(), 148u);
  EXPECT_EQ(std::vector<unsigned char>(stored.begin(), stored.begin() + 74), other);
  EXPECT_EQ(field(stored, 74, 20), "A name longer than t");
  EXPECT_EQ(stored[74 + 30], 44);
  EXPECT_EQ(stored[74 + 31], 0);
  EXPECT_EQ(stored[74 + 32], 9);
  EXPECT_EQ(field(stored, 74 + 34, 10), "12-22-2026");
}

TEST(RiderEditing, ResetStartsTheRiderAnew) {
  ProgramRun p("reset");
  p.backend.type("\r");
  p.backend.at(30);
  p.backend.type("4\re\rr\ry\rZoe\r29\rx\r");
  ASSERT_TRUE(p.run());
  const auto stored = p.profileBytes();
  // Choosing rider 4 with no profile written beforehand yields a file of four records.
  ASSERT_EQ(stored.size(), 4u * 74);
  const std::size_t at = 3 * 74;
  EXPECT_EQ(field(stored, at, 20), "Zoe" + std::string(17, ' '));
  EXPECT_EQ(field(stored, at + 20, 10), "12-23-2026");
  EXPECT_EQ(stored[at + 30], 29);
  EXPECT_EQ(stored[at + 32], 1);
  EXPECT_EQ(field(stored, at + 34, 10), "12-23-2026");
  for (std::size_t date = 1; date < 4; ++date)
    EXPECT_EQ(field(stored, at + 34 + 10 * date, 10), "08-10-1990");
}

TEST(RiderEditing, ResetAnsweredNoStillSavesTheDecay) {
  ProgramRun p("resetno");
  const auto stale = riderRecord("Old", 60, 3, "01-01-2025", {"01-01-2026"});
  p.writeProfileBytes(stale);
  p.backend.type("\r1\re\rr\rN\rx\r");
  ASSERT_TRUE(p.run());
  auto stored = p.profileBytes();
  EXPECT_EQ(stored[32], 2);
  // With the old level put back, the full comparison proves that no other byte changed.
  stored[32] = 3;
  EXPECT_EQ(stored, stale);
}
} // namespace
