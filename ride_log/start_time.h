#pragma once
#include "console/backend/time_types.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// A ride's start as the log keeps it, `2026-12-24T18:30:05+01:00`: the local date and
// time as written, and the instant they name.
struct LoggedStart {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int offsetSeconds = 0;        // local time less UTC
  std::int64_t unixSeconds = 0; // the instant
};

// The ride's start as the log keeps it: ISO 8601 local time with its UTC offset, written and
// read here alone.
namespace StartTime {
// 2026-12-24T18:30:05+01:00
std::string isoText(const LocalDateTime& local, int offsetMinutes);
// Nothing for anything but YYYY-MM-DDTHH:MM:SS followed by Z or +HH:MM / -HH:MM, with a
// real calendar date and time.
std::optional<LoggedStart> parse(std::string_view text);
} // namespace StartTime
} // namespace rideo
