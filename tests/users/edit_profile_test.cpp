/*
 * Runs the edit and reset screens on one sample profile with scripted keys, then checks both the
 * rows on the screen and the fields of the profile. A script that stops early leaves a screen
 * waiting at a prompt, where its text can be read; a complete script lets the screen return, and
 * the profile then shows what was taken. Tests that loop over several cases put the sample profile
 * back before each one, as the screens change it in place.
 */
#include "console/console.h"
#include "tests/support/headless_run.h"
#include "tests/users/screen_text.h"
#include "users/edit_profile.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
// The name is filled with spaces to 20 characters, and the ride dates run from the newest to the
// oldest. The values differ from what a reset gives, so a field that was left alone can be told
// from one that was set.
UserProfile ann() {
  UserProfile profile;
  profile.slot = 3;
  profile.name = "Ann" + std::string(17, ' ');
  profile.age = 35;
  profile.startDate = "08-10-1990";
  profile.level = 5;
  profile.workoutDates = {"12-21-2026", "12-19-2026", "12-17-2026", "12-15-2026"};
  return profile;
}

class EditProfileTest : public testing::Test {
protected:
  // Row 5 lies outside the viewport of rows 10 to 25, so its text shows whether a screen clears
  // more than its own area.
  EditProfileTest() {
    Console::locate(5, 1);
    Console::print("COURSE");
    Console::setTextViewport(10, 25);
    Console::setColors(15, 1);
  }

  // Runs `screen` on the profile until the script has no more keys; gives whether it returned.
  template <typename Screen> bool runUntilScriptEnds(Screen screen) {
    try {
      screen(profile);
      return true;
    } catch (const HeadlessBackend::ScriptEnded&) {
      // The screen stays as it was at the unanswered prompt. Answers taken before that may already
      // have changed the profile.
      return false;
    }
  }

  void expectViewportBlank() {
    for (int row = 10; row <= 25; ++row)
      EXPECT_EQ(run.row(row), blankRow()) << row;
    EXPECT_EQ(run.row(5), rowOf("COURSE"));
  }

  HeadlessRun run;
  UserProfile profile = ann();
};

TEST_F(EditProfileTest, EditTypeListsTheChoicesAndAsksUntilEOrR) {
  // Neither answer is accepted: the whole word "edit" does not count as E, though it begins with
  // that letter. The prompt must then stand on its row again without the refused text.
  run.backend.type("x\redit\r");
  ASSERT_FALSE(runUntilScriptEnds(chooseEditType));
  EXPECT_EQ(run.row(15), rowOf("  EDIT TYPE;"));
  EXPECT_EQ(run.row(16), blankRow());
  EXPECT_EQ(run.row(17), rowOf("  E - edit existing parameters"));
  EXPECT_EQ(run.row(18), rowOf("  R - reset all parameters"));
  EXPECT_EQ(run.row(19), blankRow());
  EXPECT_EQ(run.row(20), rowOf("  Edit Selection - ? "));
  EXPECT_EQ(profile.name, ann().name);
}

// Edit asks for name, age and level, so its scripts give three answers after the letter. Reset
// asks for a Y first and then for name and age only. An N at that question returns with the old
// name in place.
TEST_F(EditProfileTest, EditTypeRunsTheChosenOperation) {
  const struct {
    const char* keys;
    std::string name;
  } cases[] = {
      {"E\rZed\r\r\r", "Zed"},    {"e\rZed\r\r\r", "Zed"}, {"R\rY\rZoe\r40\r", "Zoe"},
      {"r\rY\rZoe\r40\r", "Zoe"}, {"R\rN\r", ann().name},
  };
  for (const auto& c : cases) {
    profile = ann();
    run.backend.type(c.keys);
    ASSERT_TRUE(runUntilScriptEnds(chooseEditType)) << c.keys;
    EXPECT_EQ(profile.name, c.name) << c.keys;
  }
}

TEST_F(EditProfileTest, EditShowsEachCurrentValueWithItsHints) {
  ASSERT_FALSE(runUntilScriptEnds(editProfile));
  EXPECT_EQ(run.row(15), rowOf("CURRENT NAME: Ann"));
  EXPECT_EQ(run.row(16), blankRow());
  EXPECT_EQ(run.row(17), rowOf("NEW NAME: "));
  EXPECT_EQ(run.row(21), rowOf("Valid input 20 characters or less"));
  EXPECT_EQ(run.row(22), rowOf("Input null to leave unchanged"));

  // Each run begins again at the name, so every script here goes one question further than the one
  // before. The changes stay in the profile between runs; the next script passes the name with an
  // empty answer.
  run.backend.type("Zed\r");
  ASSERT_FALSE(runUntilScriptEnds(editProfile));
  EXPECT_EQ(run.row(15), rowOf("CURRENT AGE:  35"));
  EXPECT_EQ(run.row(17), rowOf("NEW AGE: "));
  EXPECT_EQ(run.row(21), rowOf("Valid input 15 - 75"));
  EXPECT_EQ(run.row(22), rowOf("Input 0 to leave unchanged"));

  run.backend.type("\r40\r");
  ASSERT_FALSE(runUntilScriptEnds(editProfile));
  EXPECT_EQ(run.row(15), rowOf("CURRENT LEVEL:  5"));
  EXPECT_EQ(run.row(17), rowOf("NEW LEVEL: "));
  EXPECT_EQ(run.row(21), rowOf("Valid input 1 - 12"));
  EXPECT_EQ(run.row(22), rowOf("Input 0 to leave unchanged"));

  run.backend.type("\r\r\r");
  ASSERT_TRUE(runUntilScriptEnds(editProfile));
  expectViewportBlank();
}

// The ages 15 and 75 and the levels 1 and 12 are the last accepted values; 14, 76 and 13 lie just
// outside and leave the old value. A refused value is not asked for again, as three answers are
// enough in every case. "40.4" becomes 40, spaces around a name are dropped, and a name of 27
// characters stays whole in the profile.
TEST_F(EditProfileTest, EditTakesOnlyValidValues) {
  const struct {
    std::string name, age, level;
    std::string expectedName;
    std::int16_t expectedAge, expectedLevel;
  } cases[] = {
      {"", "0", "0", ann().name, 35, 5},
      {"Zed", "15", "1", "Zed", 15, 1},
      {"Alexandra Montgomery-Smythe", "75", "12", "Alexandra Montgomery-Smythe", 75, 12},
      {"", "14", "13", ann().name, 35, 5},
      {"", "76", "-1", ann().name, 35, 5},
      {"", "-5", "0", ann().name, 35, 5},
      {"  Kim  ", "40.4", "7", "Kim", 40, 7},
  };
  for (const auto& c : cases) {
    profile = ann();
    run.backend.type(c.name + "\r" + c.age + "\r" + c.level + "\r");
    ASSERT_TRUE(runUntilScriptEnds(editProfile)) << c.name << "/" << c.age << "/" << c.level;
    EXPECT_EQ(profile.name, c.expectedName);
    EXPECT_EQ(profile.age, c.expectedAge) << c.age;
    EXPECT_EQ(profile.level, c.expectedLevel) << c.level;
    // An edit must keep the rider's history, unlike a reset.
    EXPECT_EQ(profile.startDate, ann().startDate);
    EXPECT_EQ(profile.workoutDates, ann().workoutDates);
  }
}

TEST_F(EditProfileTest, ResetWarnsFirst) {
  ASSERT_FALSE(runUntilScriptEnds(resetProfile));
  EXPECT_EQ(run.row(11), blankRow());
  EXPECT_EQ(run.row(12), rowOf(std::string(31, ' ') + "**** WARNING ****"));
  EXPECT_EQ(run.row(13), blankRow());
  EXPECT_EQ(run.row(14), rowOf(std::string(24, ' ') + "The option you have selected will"));
  EXPECT_EQ(run.row(15), rowOf(std::string(24, ' ') + "ERASE all previous records!"));
  EXPECT_EQ(run.row(16), blankRow());
  EXPECT_EQ(run.row(17), rowOf(std::string(24, ' ') + "Proceed ? "));
}

// Just the single letter Y goes on: "yes", "YY" and an empty answer all return at once, with no
// second question and no change.
TEST_F(EditProfileTest, ResetChangesNothingWithoutY) {
  for (const char* answer : {"N\r", "n\r", "yes\r", "\r", "YY\r"}) {
    profile = ann();
    run.backend.type(answer);
    ASSERT_TRUE(runUntilScriptEnds(resetProfile)) << answer;
    const UserProfile unchanged = ann();
    EXPECT_EQ(profile.name, unchanged.name);
    EXPECT_EQ(profile.age, unchanged.age);
    EXPECT_EQ(profile.startDate, unchanged.startDate);
    EXPECT_EQ(profile.level, unchanged.level);
    EXPECT_EQ(profile.workoutDates, unchanged.workoutDates);
  }
}

TEST_F(EditProfileTest, ResetStartsAFreshProfileToday) {
  // Without an age the script stops at the second question, while the name typed before it still
  // shows above.
  run.backend.type("Y\rZoe\r");
  ASSERT_FALSE(runUntilScriptEnds(resetProfile));
  EXPECT_EQ(run.row(12), rowOf("NAME: ? Zoe"));
  EXPECT_EQ(run.row(13), rowOf("AGE: ? "));

  const struct {
    const char* keys;
    std::string name;
    std::int16_t age;
  } cases[] = {
      {"Y\rZoe\r200\r", "Zoe", 200},
      {"y\r\r\r", "", 0},
      {"Y\rAlexandra Montgomery-Smythe\r-4\r", "Alexandra Montgomery-Smythe", -4},
  };
  // Reset takes the age as typed, with no range check: 200 and -4 are stored, and an empty answer
  // gives 0. The newest ride date becomes the start day, the other three become 08-10-1990, and
  // the level goes back to 1. The slot is kept, so the fresh profile still belongs to the same
  // place.
  for (const auto& c : cases) {
    profile = ann();
    run.backend.type(c.keys);
    ASSERT_TRUE(runUntilScriptEnds(resetProfile)) << c.keys;
    EXPECT_EQ(profile.name, c.name);
    EXPECT_EQ(profile.age, c.age);
    EXPECT_EQ(profile.startDate, "12-23-2026");
    const std::array<std::string, 4> dates = {"12-23-2026", "08-10-1990", "08-10-1990",
                                              "08-10-1990"};
    EXPECT_EQ(profile.workoutDates, dates);
    EXPECT_EQ(profile.level, 1);
    EXPECT_EQ(profile.slot, 3);
  }
}
} // namespace
