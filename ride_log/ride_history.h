#pragma once
#include "load/ride_load.h"
#include "ride_log/stored_ride.h"
#include <cstddef>
#include <optional>
#include <string>

namespace rideo {

enum class HistoryForm { Table, Json, Csv };

// The rides in the order given, each value as the log stores it: a table for a person, or,
// keyed by the log's column names, a JSON array of objects or CSV with a header row. Only safe
// characters reach the output. In pieces, so that a log of any length is printed as it is read:
// the start, one row after another (`before` of them printed already), the end. Each ride's load
// goes beside it, worked out from its beats (none without); the table has its columns for a
// log with `loads` only, so that a log without beats is shown as it always was; likewise the
// bike's columns, each for a log with some such value.
struct HistoryColumns {
  bool loads = false, cadence = false, power = false, km = false;
};
std::string historyStart(HistoryForm form, HistoryColumns columns = {});
std::string historyRow(const StoredRide& ride, const std::optional<RideLoad>& load,
                       HistoryForm form, std::size_t before, HistoryColumns columns = {});
std::string historyEnd(HistoryForm form, std::size_t rows);
} // namespace rideo
