/*
 * Turns a RideLogError into a value; anything else thrown passes on to the caller.
 */
#include "app/ride_log_reading.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"

LogRead readRideLog(const std::string& file) {
  try {
    return {RideLogReader::readRides(file), {}};
  } catch (const RideLogError& error) {
    return {{}, error.reason};
  }
}
