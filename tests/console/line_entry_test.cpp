/*
 * Scripts keys into a HeadlessRun's backend, calls the console's entry or polling functions, and
 * compares the returned value with the screen rows and cursor left behind. Keys are queued before
 * the call that reads them, because the test runs on one thread and nothing could type while the
 * call waits. Rows are compared at their full 80 columns unless a test cuts them, so stray
 * characters to the right of the text fail too.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
std::string padded(std::string text) {
  // The text may have at most 80 characters: the count is unsigned, so 81 would wrap to a huge
  // number instead of going negative.
  return text + std::string(80 - text.size(), ' ');
}

TEST(LineEntry, TextPromptWithQuestionMarkAndEcho) {
  HeadlessRun run;
  run.backend.type("  abc  \r");
  EXPECT_EQ(Console::inputText("NAME: ", true), "abc");
  // The value comes back trimmed while the row keeps the blanks as typed: one blank belongs to the
  // "? " after the prompt, two to the entry.
  EXPECT_EQ(run.row(1), padded("NAME: ?   abc  "));
  EXPECT_EQ(run.screen().cursorRow, 2);
}

TEST(LineEntry, CommaIsRedoFromStartAndQuotesKeepIt) {
  HeadlessRun run;
  // The bare comma makes the first line refused; the second has the same text in quotes, which are
  // stripped from the value but stay on screen.
  run.backend.type("Smith, John\r\"Smith, John\"\r");
  EXPECT_EQ(Console::inputText("NAME", false), "Smith, John");
  EXPECT_EQ(run.row(1), padded("NAMESmith, John"));
  EXPECT_EQ(run.row(2), padded(""));
  EXPECT_EQ(run.row(3), padded("Redo from start"));
  EXPECT_EQ(run.row(4), padded("NAME\"Smith, John\""));
}

struct IntegerEntry {
  const char* typed;
  std::int16_t value;
  int redo; // rows of "Redo from start" seen before the value
};

class IntegerEntries : public ::testing::TestWithParam<IntegerEntry> {};

TEST_P(IntegerEntries, GiveTheValue) {
  HeadlessRun run;
  // The "5" is a spare answer, read when the first one is refused: "abc" gives 5, while "12.7"
  // gives 13 and leaves the 5 unread.
  run.backend.type(std::string(GetParam().typed) + "\r5\r");
  EXPECT_EQ(Console::inputInteger("AGE", true), GetParam().value);
  // A redo above 0 asks that the message be present somewhere; its rows are not counted.
  EXPECT_EQ(run.textDump().find("Redo from start") != std::string::npos, GetParam().redo > 0);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerEntries,
                         ::testing::Values(IntegerEntry{"", 0, 0}, IntegerEntry{"   ", 0, 0},
                                           IntegerEntry{"12.7", 13, 0}, IntegerEntry{"-7", -7, 0},
                                           IntegerEntry{"abc", 5, 1}, IntegerEntry{"40000", 5, 1},
                                           IntegerEntry{"&H1F", 31, 0}));

TEST(LineEntry, OverflowThenRedoFromStart) {
  HeadlessRun run;
  run.backend.type("40000\r7\r");
  EXPECT_EQ(Console::inputInteger("AGE", false), 7);
  // Overflow takes the row that a plain refusal gives to "Redo from start", so the prompt returns
  // on row 5 instead of row 4.
  EXPECT_EQ(run.row(3), padded("Overflow"));
  EXPECT_EQ(run.row(4), padded("Redo from start"));
  EXPECT_EQ(run.row(5), padded("AGE7"));
}

TEST(LineEntry, EditedLineShowsItsFinalForm) {
  HeadlessRun run;
  run.backend.type("abcdef");
  run.backend.press(Keys::Home);
  run.backend.press(Keys::Delete);
  run.backend.press(Keys::End);
  // Home and Delete take the "a", End and backspace take the "f", and the row must be redrawn
  // without leftovers.
  run.backend.type("\b\r");
  EXPECT_EQ(Console::inputText("", false), "bcde");
  EXPECT_EQ(run.row(1), padded("bcde"));
}

TEST(LineEntry, A256thCharacterBeeps) {
  HeadlessRun run;
  run.backend.type(std::string(256, 'x') + "\r");
  EXPECT_EQ(Console::inputText("", false).size(), 255u);
  EXPECT_EQ(run.backend.tones().size(), 1u);
  // 255 characters from column 1 end on row 4; the line end moves to row 5.
  EXPECT_EQ(run.screen().cursorRow, 5);
}

TEST(LineEntry, CtrlCAndBreakEndTheProgram) {
  // The break comes after "ab", so it has to end an entry already begun, whether it arrives as a
  // character or as a signal from the backend.
  for (bool asKey : {true, false}) {
    HeadlessRun run;
    run.backend.type("ab");
    if (asKey)
      run.backend.type("\x03");
    else
      run.backend.pressBreak();
    EXPECT_THROW(Console::inputText("", false), BreakRequest);
  }
}

TEST(LineEntry, EntryAtTheViewportBottomScrollsAsItGrows) {
  HeadlessRun run;
  Console::setTextViewport(10, 25);
  Console::locate(25, 75);
  run.backend.type("0123456789\r");
  EXPECT_EQ(Console::inputText("", false), "0123456789");
  // Columns 75 to 80 hold six characters. The wrap scrolls them to row 24, and the line end
  // scrolls once more to row 23.
  EXPECT_EQ(run.row(23).substr(74), "012345");
  EXPECT_EQ(run.row(24), padded("6789"));
  EXPECT_EQ(run.row(25), padded(""));
}

TEST(LineEntry, APromptThatFillsItsRowLeavesTheWrapPending) {
  struct Case {
    const char* typed;
    int rowAfter; // the cursor's row after the entry, from row 1
  };
  // 78 characters and "? " fill all 80 columns. An empty entry must then move down one row, not
  // two; "ab" lands on row 2 and ends on row 3.
  for (const Case& t : {Case{"\r", 2}, Case{"ab\r", 3}}) {
    SCOPED_TRACE(t.typed);
    HeadlessRun run;
    run.backend.type(t.typed);
    const std::string prompt(78, 'p');
    const std::string entry = Console::inputText(prompt, true);
    EXPECT_EQ(run.row(1), prompt + "? ");
    if (entry == "ab") {
      EXPECT_EQ(run.row(2), padded("ab"));
    }
    EXPECT_EQ(run.screen().cursorRow, t.rowAfter);
    EXPECT_EQ(run.screen().cursorColumn, 1);
  }
}

TEST(KeyPoll, NeverWaitsAndGivesOneOrTwoCharacters) {
  HeadlessRun run;
  EXPECT_EQ(Console::pollKey(), "");
  // A clock still at 0 shows that the empty poll did not wait.
  EXPECT_EQ(run.backend.now(), 0);
  run.backend.type("\x1b");
  run.backend.press(Keys::Up);
  EXPECT_EQ(Console::pollKey(), "\x1b");
  const std::string arrow = Console::pollKey();
  EXPECT_EQ(arrow.size(), 2u);
  EXPECT_EQ(arrow[1], 0x48);
  EXPECT_EQ(Console::pollKey(), "");
}

TEST(KeyPoll, KeysScriptedLaterAreNotYetThere) {
  HeadlessRun run;
  run.backend.at(1.0);
  run.backend.type("a");
  EXPECT_EQ(Console::pollKey(), "");
  EXPECT_TRUE(Console::waitForKey(Clock::after(5)));
  // The wait may last five seconds but ends at one, the moment the key arrives.
  EXPECT_EQ(run.backend.now(), NanosPerSecond);
  EXPECT_EQ(Console::pollKey(), "a");
}
} // namespace
