#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/sqlite_database.h"
#include <cstdint>
#include <span>

// A ride's row and its measurements, written to an open log.
namespace RideStore {
// The row as it stands; gives its id.
std::int64_t insert(Sqlite::Database& db, const LoggedRide& ride);
// Row `ride.id` brought up to `ride`, with the new measurements and the average and maximum
// of all of them, in one transaction.
void update(Sqlite::Database& db, const LoggedRide& ride,
            std::span<const HeartRateSample> newSamples);
} // namespace RideStore
