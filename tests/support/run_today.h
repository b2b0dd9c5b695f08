#pragma once
#include "rules/later_date.h"
#include <ctime>
#include <string>

using namespace rideo;

// The day this test process started, read once, as MM-DD-YYYY, so that the records a test
// writes for the real program stand where the program's own clock finds them.
namespace RunToday {
inline const std::tm& local() {
  static const std::tm day = [] {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    return t;
  }();
  return day;
}

inline std::string text() {
  char out[16];
  std::strftime(out, sizeof out, "%m-%d-%Y", &local());
  return out;
}

// `days` after today (before it for a negative count).
inline std::string plus(int days) {
  return laterDate(text(), days);
}

// The Monday of today's week.
inline std::string monday() {
  return plus(-((local().tm_wday + 6) % 7));
}
} // namespace RunToday
