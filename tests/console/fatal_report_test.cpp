/*
 * Checks what the user sees and which status comes back when a run ends in a fatal error, a break
 * or an escaping exception. The first tests read the report from a headless screen, and the last
 * one passes small bodies to runGuarded and reads standard error.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <new>
#include <regex>
#include <stdexcept>

using namespace rideo;

namespace {
TEST(FatalReport, LineAndKeyWait) {
  HeadlessRun run;
  Console::print("before");
  run.backend.type("q"); // typed before the report: discarded
  // The "k" is due at ten seconds, so the clock reading below shows that the earlier "q" did not
  // end the wait.
  run.backend.at(10);
  run.backend.type("k");
  FatalError error{"File not found", Where::current()};
  EXPECT_EQ(reportFatal(error), 1);
  EXPECT_EQ(run.backend.now(), 10 * NanosPerSecond);
  const std::string line = run.row(2);
  // The pattern ends in spaces because the row is read with the blanks after its text.
  EXPECT_TRUE(std::regex_match(line, std::regex("File not found in module SPINLOGE at address "
                                                "[0-9A-F]{4}:[0-9A-F]{4} +")))
      << line;
  EXPECT_EQ(run.row(3).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(run.row(4).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(run.screen().cursorRow, 5);
}

TEST(FatalReport, NoKeyWaitWhenNotInteractive) {
  HeadlessRun run({2026, 12, 23, 10, 0, 0, 0}, false);
  EXPECT_EQ(reportFatal({"Overflow", Where::current()}), 1);
  EXPECT_EQ(run.textDump().find("Hit any key"), std::string::npos);
}

TEST(FatalReport, SamePlaceSameAddress) {
  // The lambda holds a single call of Where::current(), so running it twice reports one place,
  // while the direct call below stands at another.
  auto here = [] { return Where::current(); };
  EXPECT_EQ(addressOf(here()), addressOf(here()));
  EXPECT_NE(addressOf(Where::current()), addressOf(here()));
}

TEST(BreakReport, WritesBreakAtTheCursor) {
  HeadlessRun run({2026, 12, 23, 10, 0, 0, 0}, false);
  Console::print("ab");
  EXPECT_EQ(reportBreak(), 130);
  EXPECT_EQ(run.row(1).substr(0, 9), "ab*Break*");
}
} // namespace

namespace {
struct Escape {
  const char* name;
  int (*body)();
  int status;
  const char* line; // the start of the line on standard error; none when empty
};

// The explicit int return type is needed where a body just throws: the deduced type would be void,
// which does not convert to the pointer in Escape.
const Escape Escapes[] = {
    {"returns", [] { return 7; }, 7, ""},
    {"fatal report", []() -> int { fail("Overflow", Where::current()); }, 1,
     "Overflow in module SPINLOGE at address "},
    {"no memory", []() -> int { throw std::bad_alloc(); }, 1,
     "Out of memory in module SPINLOGE at address "},
    {"library failure", []() -> int { throw std::runtime_error("x"); }, 1,
     "Internal error in module SPINLOGE at address "},
    {"anything else", []() -> int { throw 3; }, 1, "Internal error in module SPINLOGE at address "},
};

TEST(RunGuarded, NothingEscapesWithoutALineOnStandardError) {
  for (const Escape& e : Escapes) {
    SCOPED_TRACE(e.name);
    testing::internal::CaptureStderr();
    const int status = runGuarded(e.body);
    // Fetching the text also ends the capture, so this comes before the checks.
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, e.status);
    if (*e.line == '\0')
      EXPECT_EQ(told, "");
    else
      EXPECT_TRUE(
          std::regex_match(told, std::regex(std::string(e.line) + "[0-9A-F]{4}:[0-9A-F]{4}\n")))
          << told;
  }
}
} // namespace
