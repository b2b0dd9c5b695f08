/*
 * Runs showSummaryMenu against the headless backend and checks the rows it paints and the choice
 * it returns. The typed script decides how a run ends: an accepted letter makes the call return
 * and sets `answer`, while a script that runs out makes the backend throw, which the fixture turns
 * into false. Tests that read the menu rows therefore type no accepted letter first and assert
 * false. Runs within one test share the console and draw over the same screen.
 */
#include "console/console.h"
#include "tests/support/headless_run.h"
#include "tests/users/screen_text.h"
#include "users/summary_menu.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
class SummaryMenuTest : public testing::Test {
protected:
  // The members are built before this body runs, so `run` is in place for the console calls. The
  // plans must be loaded before a test asks planFor.
  SummaryMenuTest() {
    Console::setTextViewport(10, 25);
    Console::setColors(15, 1);
    table.load();
  }

  // True means the menu returned a choice, false that it was still waiting for keys when the
  // script ran out.
  bool runUntilScriptEnds(const UserProfile& profile, const TrainingPlan& plan) {
    try {
      answer = showSummaryMenu(profile, plan);
      return true;
    } catch (const HeadlessBackend::ScriptEnded&) {
      return false;
    }
  }

  HeadlessRun run;
  LevelTable table;
  // Set only when the menu returns. After a false result it still holds the value from before, so
  // read it only after true.
  MenuChoice answer = MenuChoice::Change;
};

// The name is padded to its full 20 characters, 3 and 17 blanks. The first workout date is the one
// the menu shows as Lt.DATE.
UserProfile ann() {
  UserProfile profile;
  profile.name = "Ann" + std::string(17, ' ');
  profile.age = 35;
  profile.startDate = "08-10-1990";
  profile.level = 5;
  profile.workoutDates = {"12-21-2026", "12-19-2026", "12-17-2026", "08-10-1990"};
  return profile;
}

TEST_F(SummaryMenuTest, ShowsTheRiderAndThePlanInTwoColumns) {
  ASSERT_FALSE(runUntilScriptEnds(ann(), table.planFor(5)));
  EXPECT_EQ(run.row(10), blankRow());
  EXPECT_EQ(run.row(11), rowOf("**** USER DATA ****"));
  EXPECT_EQ(run.row(12), rowOf("NAME   : Ann", "AGE    :  35"));
  EXPECT_EQ(run.row(13), rowOf("St.DATE: 08-10-1990", "Lt.DATE: 12-21-2026"));
  EXPECT_EQ(run.row(14), rowOf("Level  :  5", "Freq   :  3"));
  EXPECT_EQ(run.row(15), rowOf("Speed  :  20", "Time   :  14"));
  EXPECT_EQ(run.row(16), rowOf("Meters :  11733"));
  EXPECT_EQ(run.row(17), blankRow());
  EXPECT_EQ(run.row(18), rowOf("**** MENU SELECTIONS ****"));
  EXPECT_EQ(run.row(19), rowOf("C - change user"));
  EXPECT_EQ(run.row(20), rowOf("E - edit user parameters"));
  EXPECT_EQ(run.row(21), rowOf("S - start the workout"));
  EXPECT_EQ(run.row(22), rowOf("X - exit the program"));
  EXPECT_EQ(run.row(23), blankRow());
  EXPECT_EQ(run.row(24), rowOf("    SELECTION:? "));
  // row() gives characters only, so the colours are read from a cell, here the first one of the
  // right-hand column.
  EXPECT_EQ(run.screen().cell(12, 40).fg, 15);
  EXPECT_EQ(run.screen().cell(12, 40).bg, 1);
}

// The distance covers more than the plan's Time. For level 5, speed 20 taken as 32 km/h gives
// 11733 m in 1320 s, which is 22 minutes: the 14 shown plus 8. Fractions are cut off, not rounded,
// so 10666.67 shows as 10666.
TEST_F(SummaryMenuTest, ShowsTheWholeWorkoutDistanceOfEachLevel) {
  const int metres[] = {7466,  8533,  9600,  10666, 11733, 12266,
                        12800, 12800, 13866, 14933, 16000, 17600};
  for (std::int16_t level = 1; level <= 12; ++level) {
    UserProfile profile = ann();
    profile.level = level;
    // Without this, rows left by the level before could pass for this level's.
    Console::clear(ClearScope::Text);
    ASSERT_FALSE(runUntilScriptEnds(profile, table.planFor(level)));
    EXPECT_EQ(run.row(16), rowOf("Meters :  " + std::to_string(metres[level - 1])))
        << "level " << level;
  }
}

// NUL characters in the name and dates must come out as blanks, and level 0 must have a plan too,
// one of zeros.
TEST_F(SummaryMenuTest, NeverWrittenSlotShowsZerosAndBlanks) {
  UserProfile empty;
  empty.name = std::string(20, '\0');
  empty.startDate = std::string(10, '\0');
  empty.workoutDates.fill(std::string(10, '\0'));
  ASSERT_FALSE(runUntilScriptEnds(empty, table.planFor(0)));
  EXPECT_EQ(run.row(12), rowOf("NAME   : ", "AGE    :  0"));
  EXPECT_EQ(run.row(13), rowOf("St.DATE: ", "Lt.DATE: "));
  EXPECT_EQ(run.row(14), rowOf("Level  :  0", "Freq   :  0"));
  EXPECT_EQ(run.row(15), rowOf("Speed  :  0", "Time   :  0"));
  EXPECT_EQ(run.row(16), rowOf("Meters :  0"));
}

// The five characters and 15 blanks fill the 20 of a name. Were the carriage return obeyed, the
// text after it would overwrite the start of the row; row 13 shows that nothing below was
// disturbed either.
TEST_F(SummaryMenuTest, ControlCodesInANameStayInTheirCells) {
  UserProfile profile = ann();
  profile.name = "A\rB\x07\x1b" + std::string(15, ' ');
  ASSERT_FALSE(runUntilScriptEnds(profile, table.planFor(5)));
  EXPECT_EQ(run.row(12), rowOf("NAME   : A\rB\x07\x1b", "AGE    :  35"));
  EXPECT_EQ(run.row(13), rowOf("St.DATE: 08-10-1990", "Lt.DATE: 12-21-2026"));
}

TEST_F(SummaryMenuTest, GivesTheChoiceOfEachOfTheEightLetters) {
  const struct {
    std::string letter;
    MenuChoice choice;
  } cases[] = {{"C", MenuChoice::Change}, {"E", MenuChoice::Edit},   {"S", MenuChoice::Start},
               {"X", MenuChoice::Exit},   {"c", MenuChoice::Change}, {"e", MenuChoice::Edit},
               {"s", MenuChoice::Start},  {"x", MenuChoice::Exit}};
  for (const auto& c : cases) {
    run.backend.type(c.letter + "\r");
    ASSERT_TRUE(runUntilScriptEnds(ann(), table.planFor(5)));
    EXPECT_EQ(answer, c.choice) << c.letter;
  }
}

// An answer must be exactly one accepted letter: "CE" fails although it starts with one. After a
// refusal the prompt stands empty on row 24 again and row 25 is untouched, so nothing was echoed,
// reported or scrolled.
TEST_F(SummaryMenuTest, RefusesOtherAnswersSilently) {
  for (const char* refused : {"q\r", "start\r", "\r", "CE\r", "\"\"\r"}) {
    run.backend.type(refused);
    ASSERT_FALSE(runUntilScriptEnds(ann(), table.planFor(5))) << refused;
    EXPECT_EQ(run.row(24), rowOf("    SELECTION:? ")) << refused;
    EXPECT_EQ(run.row(25), blankRow()) << refused;
  }
  // One call must survive the refusal and take the next answer from the same script.
  run.backend.type("start\rs\r");
  ASSERT_TRUE(runUntilScriptEnds(ann(), table.planFor(5)));
  EXPECT_EQ(answer, MenuChoice::Start);
}
} // namespace
