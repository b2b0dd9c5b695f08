#pragma once
#include "load/heart_settings.h"
#include "ride_log/ride_log_schema.h"
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rideo {

// The riders' heart settings in the log's table `heart_settings` (schema 4), keyed by the slot
// and the rider's name as the rides have it. A value another tool stored that is no whole
// number, or a sex other than "female" or "male", counts as not set.
namespace RiderHeart {
using Key = std::pair<std::int64_t, std::string>; // slot, name
// What the rider set; nothing in a log without the table or the row.
SetHeart read(const RideLogSchema::ReadableLog& log, const Key& rider);
// Every rider's, for a reader that goes through all the rides.
std::map<Key, SetHeart> readAll(const RideLogSchema::ReadableLog& log);
// Sets the values `set` holds and keeps the others as they are, in one transaction, on a log
// open for writing.
void write(Sqlite::Database& db, const Key& rider, const SetHeart& set);
} // namespace RiderHeart
} // namespace rideo
