#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A ride's start as the log keeps it, `2026-12-24T18:30:05+01:00`: the local date and
// time as written, and the instant they name.
struct RideStart {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int offsetSeconds = 0;        // local time less UTC
  std::int64_t unixSeconds = 0; // the instant
};

// Nothing for anything but YYYY-MM-DDTHH:MM:SS followed by Z or +HH:MM / -HH:MM, with a
// real calendar date and time.
std::optional<RideStart> parseRideStart(std::string_view text);
