#pragma once
#include "console/where.h"
#include <string>

// A failure of a device or file operation, or an argument out of range.
struct FatalError {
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
// display; gives the exit status.
int reportFatal(const FatalError& error);
int reportBreak();
// Files closed, tone stopped, display restored; gives exit status 0.
int normalEnd();
// The report line of the last fatal report or break, for the terminal once it is restored.
const std::string& lastReport();
