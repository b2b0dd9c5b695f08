#pragma once
#include "console/backend/time_types.h"
#include <string>

// The ride's start as the log keeps it: ISO 8601 local time with its UTC offset.
namespace StartTime {
// 2026-12-24T18:30:05+01:00
std::string isoText(const LocalDateTime& local, int offsetMinutes);
} // namespace StartTime
