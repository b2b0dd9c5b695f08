#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/ride_log_schema.h"
#include "ride_log/stored_ride.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rideo {

// The ride log read as it is, of any version up to ours, and never changed.
// A missing file is an empty log; an unusable one is a RideLogError.
namespace RideLogReader {
// Each row of `rides` in turn, oldest first, as it is stored: a log of any length is read in
// the memory of one row.
void forEachRow(const RideLogSchema::ReadableLog& log,
                const std::function<void(const StoredRide&)>& use);
// Every row as one of the program's rides (see loggedRide), oldest first.
std::vector<LoggedRide> readRides(const std::string& path);
// The same from a log already open, for a reader that goes on to the measurements.
std::vector<LoggedRide> readRides(const RideLogSchema::ReadableLog& log);
// The measurements of ride `ride`, in the ride's order; a row whose second is no number or
// whose beats are no whole number of an int's range is none.
std::vector<HeartRateSample> readHeartRate(const std::string& path, std::int64_t ride);
// Whether any ride has a measurement.
bool hasHeartRate(const RideLogSchema::ReadableLog& log);
// The same from a log already open, for one ride after another.
std::vector<HeartRateSample> readHeartRate(const RideLogSchema::ReadableLog& log,
                                           std::int64_t ride);

// Which of the bike's figures any ride of the log has: its average cadence, average power,
// measured distance.
struct BikeFigures {
  bool cadence = false, power = false, distance = false;
};
BikeFigures bikeFigures(const RideLogSchema::ReadableLog& log);
// The bike's measurements of ride `ride`, in the ride's order; a value of another type than
// the schema's is none, a row whose second is no number left out.
std::vector<BikeSample> readBike(const RideLogSchema::ReadableLog& log, std::int64_t ride);
} // namespace RideLogReader
} // namespace rideo
