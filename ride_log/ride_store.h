#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/sqlite_database.h"
#include <cstdint>
#include <span>

namespace rideo {

// A ride's row and its measurements, written to an open log.
namespace RideStore {
// The row brought up to `ride` (put in when `ride.id` is 0), with the new measurements and
// the average and maximum of all of them, in one transaction: the log holds all of it or
// none. Gives the row's id.
std::int64_t write(Sqlite::Database& db, const LoggedRide& ride,
                   std::span<const HeartRateSample> newSamples,
                   std::span<const BikeSample> newBikeSamples = {});
} // namespace RideStore
} // namespace rideo
