/*
 * Types keys into a headless console and checks that fifteen wait unread and later ones are lost.
 */
#include "console/console.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  HeadlessRun run;
  // Twenty keys arrive before the first read, so "p" to "t" find no room.
  run.backend.type("abcdefghijklmnopqrst");
  run.backend.after(1);
  run.backend.type("z");
  std::string taken;
  for (std::string key = Console::pollKey(); !key.empty(); key = Console::pollKey())
    taken += key;
  EXPECT_EQ(taken, "abcdefghijklmno");
  // A key typed after the buffer was emptied is kept.
  EXPECT_TRUE(Console::waitForKey(Clock::after(2)));
  EXPECT_EQ(Console::pollKey(), "z");
}

TEST(KeyboardBuffer, KeepsEveryKeyOfAnEntryTypedWhileItIsRead) {
  HeadlessRun run;
  // Forty letters outnumber the buffer's places on purpose.
  const std::string name(40, 'n');
  run.backend.type(name + "\r");
  EXPECT_EQ(Console::inputText("NAME: ", true), name);
}
