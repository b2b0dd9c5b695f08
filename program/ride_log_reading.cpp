/*
 * Reads the log for the two progress views, going over the rows first to settle the rider and then
 * to gather what is theirs. A RideLogError ends up as text in the result's error, so callers test
 * that; other exceptions pass through.
 */
#include "program/ride_log_reading.h"
#include "program/profile_riders.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"

namespace rideo {

LogRead readRideLog(const std::string& file, int slot) {
  try {
    const RideLogSchema::ReadableLog log = RideLogSchema::openForReading(file);
    // The rows come in the order of their ids: the last of a rider is the latest ride.
    if (slot == 0)
      RideLogReader::forEachRow(log, [&](const StoredRide& row) {
        // Each valid row overwrites the slot, so the last one stays. With none it is still 0, and
        // the second pass takes nothing.
        if (const auto whole = storedInteger(row.slot); whole && isRiderSlot(*whole))
          slot = static_cast<int>(*whole);
      });
    LogRead read;
    RideLogReader::forEachRow(log, [&](const StoredRide& row) {
      if (slot != 0 && storedInteger(row.slot) == slot)
        read.rides.push_back(loggedRide(row));
    });
    return read;
  } catch (const RideLogError& error) {
    // Rides gathered before the failure are dropped.
    return {{}, error.reason};
  }
}

LoadRead readRiderLoads(const std::string& file, int slot, const std::string& profileFile) {
  try {
    const RideLogSchema::ReadableLog log = RideLogSchema::openForReading(file);
    std::optional<RiderHeart::Key> rider;
    RideLogReader::forEachRow(log, [&](const StoredRide& row) {
      const auto whole = storedInteger(row.slot);
      const auto* name = std::get_if<std::string>(&row.rider);
      // Later rows replace the key, name included: rows of one slot named ANN, then BOB, give BOB.
      if (whole && isRiderSlot(*whole) && (slot == 0 || *whole == slot))
        rider = RiderHeart::Key{*whole, name ? *name : ""};
    });
    LoadRead read;
    // No ride is not an error: the result is empty and so is its error.
    if (!rider)
      return read;
    const RiderLoads::Hearts hearts = RiderLoads::hearts(log, profileRiders(profileFile).ages);
    read.loads = RiderLoads::dailyLoads(log, hearts, *rider);
    read.heart = RiderLoads::heartOf(hearts, *rider);
    return read;
  } catch (const RideLogError& error) {
    LoadRead read;
    read.error = error.reason;
    return read;
  }
}
} // namespace rideo
