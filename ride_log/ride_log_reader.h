#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/ride_log_schema.h"
#include <cstdint>
#include <string>
#include <vector>

// The ride log read as it is, of any version up to ours, and never changed.
// A missing file is an empty log; an unusable one is a RideLogError.
namespace RideLogReader {
// Oldest first.
std::vector<LoggedRide> readRides(const std::string& path);
// The same from a log already open, for a reader that goes on to the measurements.
std::vector<LoggedRide> readRides(const RideLogSchema::ReadableLog& log);
// The measurements of ride `ride`, in the ride's order.
std::vector<HeartRateSample> readHeartRate(const std::string& path, std::int64_t ride);
// The same from a log already open, for one ride after another.
std::vector<HeartRateSample> readHeartRate(const RideLogSchema::ReadableLog& log,
                                           std::int64_t ride);
} // namespace RideLogReader
