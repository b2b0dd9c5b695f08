/*
 * Runs showHealthWarning on a headless backend and checks its screen, its alert and its prompt.
 * The function draws the warning, plays the alert and then waits for an entry. Keys have to be
 * typed into the backend before the call; when they run out, the backend throws ScriptEnded, which
 * leaves the screen as it stood at the prompt.
 */
#include "console/console.h"
#include "screens/health_warning.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace rideo;

namespace {
// Builds a full 80-column row with the text at a column counted from 1. The text must fit, because
// the padding length is unsigned and cannot go below zero.
std::string rowAt(int column, const std::string& text) {
  std::string row = std::string(column - 1, ' ') + text;
  return row + std::string(80 - row.size(), ' ');
}

// Rows without an entry here are expected to be blank.
const std::map<int, std::string> WarningRows = {
    {2, rowAt(30, "**********************")},
    {3, rowAt(30, "*                    *")},
    {4, rowAt(30, "*  IMPORTANT WARNING *")},
    {5, rowAt(30, "*                    *")},
    {6, rowAt(30, "**********************")},
    {8, rowAt(1, "  Before engaging in ANY home fitness activity it is ESSENTIAL that you ")},
    {9, rowAt(1, "  CONSULT A PHYSICIAN!!! This is particularly important if there is a history")},
    {10, rowAt(1, "  of hypertension, heart disease, diabetes or if you are pregnant.")},
    {12, rowAt(1, "  If you experience any shortness of breath, pain or dizzyness during the")},
    {13, rowAt(1, "  activity, CEASE AT ONCE AND CONSULT A PHYSICIAN!!!")},
    {15, rowAt(1, "  This program is distributed AS-IS. The authors specifically disclaim all")},
    {16, rowAt(1, "  warranties, expressed or implied, including, but not limited to, implied")},
    {17, rowAt(1, "  warranties of merchantability and fitness for a particular purpose with")},
    {18, rowAt(1, "  respect to defects in the diskette and documentation, and program licence")},
    {19, rowAt(1, "  granted herein, in particular, without limiting operation of the program")},
    {20, rowAt(1, "  licence with respect to any use or purpose. In no event shall the authors")},
    {21, rowAt(1, "  be liable for any injury, loss of profit or damage including but not")},
    {22, rowAt(1, "  limited to special, consequential or other damages.")},
    {24, rowAt(5, "Press ENTER To Continue ")},
};
} // namespace

TEST(HealthWarning, ShowsTheWarningInWhiteOnRedAndWaitsAtThePrompt) {
  HeadlessRun run;
  // Nothing has been typed, so the exception marks the point where the prompt asks for a key.
  EXPECT_THROW(showHealthWarning(), HeadlessBackend::ScriptEnded);
  for (int row = 1; row <= 25; ++row) {
    const auto it = WarningRows.find(row);
    EXPECT_EQ(run.row(row), it == WarningRows.end() ? std::string(80, ' ') : it->second)
        << "row " << row;
    // Blank cells are checked too, so the red must cover the whole screen. The assertions stop at
    // the first wrong cell instead of reporting up to 2000.
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = run.screen().cell(row, column);
      ASSERT_EQ(cell.fg, 15) << row << ", " << column;
      ASSERT_EQ(cell.bg, 4) << row << ", " << column;
    }
  }
  EXPECT_EQ(run.screen().cursorRow, 24);
  // The prompt starts in column 5 and has 24 characters with its trailing blank, so the cursor
  // waits in column 29.
  EXPECT_EQ(run.screen().cursorColumn, 29);
}

TEST(HealthWarning, SoundsTheAlertOnceBeforeThePrompt) {
  HeadlessRun run;
  EXPECT_THROW(showHealthWarning(), HeadlessBackend::ScriptEnded);
  const auto& tones = run.backend.tones();
  ASSERT_EQ(tones.size(), 502u);
  EXPECT_EQ(tones.front().requestedHz, 1500);
  // Each sweep has 251 tones: it peaks at index 125 and ends at 250, and the second starts again
  // from 1500 Hz at 251.
  EXPECT_EQ(tones[125].requestedHz, 2000);
  EXPECT_EQ(tones[250].requestedHz, 1500);
  EXPECT_EQ(tones[251].requestedHz, 1500);
  EXPECT_EQ(tones.back().requestedHz, 1500);
  // The prompt waits only once the last tone is queued, within a step of the one before.
  EXPECT_GE(run.backend.now(), tones[500].end() - stepsToNanos(1));
}

TEST(HealthWarning, AnEnterTypedAheadAnswersThePromptAfterTheAlert) {
  HeadlessRun run;
  // The keys are queued before the alert starts and must survive it. The text before the Enter
  // does not matter.
  run.backend.type("anything\r");
  showHealthWarning();
  EXPECT_EQ(run.backend.tones().size(), 502u);
  // An empty key means the prompt consumed the whole entry, leaving nothing to answer a later
  // prompt.
  EXPECT_EQ(Console::pollKey(), "");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.row(row), std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = run.screen().cell(row, column);
      ASSERT_EQ(cell.fg, 15) << row << ", " << column;
      // The screen is left cleared to white on blue, not on the red of the warning.
      ASSERT_EQ(cell.bg, 1) << row << ", " << column;
    }
  }
}

TEST(HealthWarning, ARefusedEntryBringsThePromptBack) {
  HeadlessRun run;
  // The comma splits the entry into two values where the prompt takes one, so it is refused.
  run.backend.type("Smith, John\r");
  EXPECT_THROW(showHealthWarning(), HeadlessBackend::ScriptEnded);
  // The refusal scrolls the first prompt from row 24 up to 21. The new prompt starts in column 1
  // instead of 5, and the alert is not played again.
  EXPECT_EQ(run.row(21), rowAt(1, "    Press ENTER To Continue Smith, John"));
  EXPECT_EQ(run.row(23), rowAt(1, "Redo from start"));
  EXPECT_EQ(run.row(24), rowAt(1, "Press ENTER To Continue "));
  EXPECT_EQ(run.backend.tones().size(), 502u);
}
