/*
 * Types scripted keys into chooseUser on a headless console and compares the rows it leaves on the
 * screen. When the script runs out, an exception breaks off the wait for a key, so the screen can
 * be read as it stood at the prompt. Each test works in a fresh current directory, so no users
 * carry over from another test.
 */
#include "console/console.h"
#include "console/files.h"
#include "profile/user_file.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_paths.h"
#include "tests/users/screen_text.h"
#include "users/choose_user.h"
#include <filesystem>
#include <gtest/gtest.h>

using namespace rideo;

namespace {
class ChooseUserTest : public testing::Test {
protected:
  ChooseUserTest() {
    // The course bar's rows stand in for the workout screen above the viewport.
    Console::locate(5, 1);
    Console::print("COURSE");
    Console::setTextViewport(10, 25);
  }
  // A run that the script's end broke off can leave a file open. This body runs before the members
  // go, so files are closed while the test's folder is still the current directory.
  ~ChooseUserTest() override { Files::closeAll(); }

  // Runs the screen until the script has no more keys; gives whether it returned.
  bool runUntilScriptEnds() {
    try {
      chosen = chooseUser();
      return true;
    } catch (const HeadlessBackend::ScriptEnded&) {
      return false;
    }
  }

  HeadlessRun run;
  TestPaths::InFolder folder{
      TestPaths::freshFolder(testing::UnitTest::GetInstance()->current_test_info()->name())};
  std::int16_t chosen = 0;
};

std::string slotRow(int slot, std::string_view name) {
  return rowOf("      # " + std::to_string(slot) + " .  " + std::string(name));
}

TEST_F(ChooseUserTest, ListsSevenBlankSlotsWhenThereIsNoFile) {
  ASSERT_FALSE(runUntilScriptEnds());
  EXPECT_TRUE(std::filesystem::exists(UserFile::Name));
  EXPECT_EQ(run.row(11), rowOf(" CURRENT USERS ON DISK;"));
  EXPECT_EQ(run.row(12), blankRow());
  // Slot 1 stands on row 13 and slot 7 on row 19.
  for (int slot = 1; slot <= 7; ++slot)
    EXPECT_EQ(run.row(12 + slot), slotRow(slot, std::string(20, ' '))) << slot;
  EXPECT_EQ(run.row(20), blankRow());
  EXPECT_EQ(run.row(21), rowOf(" Select User - ? "));
}

TEST_F(ChooseUserTest, ShowsStoredNamesAsTheyAre) {
  UserProfile ann;
  ann.name = "Ann";
  UserFile::save(2, ann);
  UserProfile damaged;
  // Nine characters, padded to 20 below. The carriage return and the escape sequence must appear
  // as characters in the row and not move the cursor or clear the screen.
  damaged.name = "Bo\rb\x01\x1b[2J";
  UserFile::save(5, damaged);

  ASSERT_FALSE(runUntilScriptEnds());
  EXPECT_EQ(run.row(14), slotRow(2, "Ann" + std::string(17, ' ')));
  EXPECT_EQ(run.row(17), slotRow(5, "Bo\rb\x01\x1b[2J" + std::string(11, ' ')));
  EXPECT_EQ(run.row(16), slotRow(4, std::string(20, ' ')));
  EXPECT_EQ(run.row(18), slotRow(6, std::string(20, ' ')));
}

TEST_F(ChooseUserTest, AsksAgainForAnythingOutsideOneToSeven) {
  for (const char* refused : {"8\r", "0\r", "-1\r", "32767\r"}) {
    run.backend.type(refused);
    ASSERT_FALSE(runUntilScriptEnds()) << refused;
    // The broken-off run may still hold its file, and the next pass starts chooseUser anew.
    Files::closeAll();
    EXPECT_EQ(run.row(21), rowOf(" Select User - ? ")) << refused;
  }
}

TEST_F(ChooseUserTest, GivesTheSlotAndLeavesTheViewportCleared) {
  // Two refused answers come first, so the 7 is read by a repeated prompt.
  run.backend.type("8\r0\r7\r");
  ASSERT_TRUE(runUntilScriptEnds());
  EXPECT_EQ(chosen, 7);
  EXPECT_FALSE(Files::anyOpen());
  for (int row = 10; row <= 25; ++row)
    EXPECT_EQ(run.row(row), blankRow()) << row;
  EXPECT_EQ(run.row(5), rowOf("COURSE"));
}

TEST_F(ChooseUserTest, TakesEverySlotNumber) {
  for (std::int16_t slot = 1; slot <= 7; ++slot) {
    run.backend.type(std::to_string(slot) + "\r");
    ASSERT_TRUE(runUntilScriptEnds());
    EXPECT_EQ(chosen, slot);
  }
}
} // namespace
