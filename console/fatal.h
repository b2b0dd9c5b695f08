#pragma once
#include "console/where.h"
#include <exception>
#include <string>
#include <string_view>

namespace rideo {

// A failure of a device or file operation, or an argument out of range.
struct FatalError : std::exception {
  FatalError(std::string message, Where where) : message(std::move(message)), where(where) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
  Where where;
};
// Ctrl+C or Ctrl+Break.
struct BreakRequest {};
// The window was closed: the program ends as after X.
struct QuitRequest {};

[[noreturn]] void fail(std::string message, Where where);

// "SSSS:OOOO", the same for the same place in every run.
std::string addressOf(Where where);

// Writes the report, waits for a key when the console is interactive, restores the
// display; gives the exit status. A failure while reporting cuts the report short.
int reportFatal(const FatalError& error);
int reportBreak();
// Files closed, tone stopped, display restored; gives exit status 0.
int normalEnd();
// The report line of the last fatal report or break.
std::string_view lastReport();
// Writes it once more on standard error, for the terminal once it is restored.
void repeatReport() noexcept;

// For whatever escapes the program: the report line straight to standard error; gives
// exit status 1.
int reportEscaped(Where where) noexcept;

// Runs `body` so that no exception ends the program without a report.
template <typename Body> int runGuarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return reportEscaped(Where::current());
  }
}
} // namespace rideo
