/*
 * Works out the loads of stored rides from their beats and their rider's heart settings. The
 * settings and ages are gathered once into a Hearts, which is then passed along for ride after
 * ride. A ride leads by its slot and name to the settings, and by its id to the beats; where one
 * of these cannot be had, there is no load. The daily list still keeps such a ride, with a load of
 * 0.
 */
#include "ride_log/rider_loads.h"
#include "ride_log/ride_log_reader.h"
#include "ride_log/start_time.h"
#include <cstdio>

namespace rideo {

namespace RiderLoads {
Hearts hearts(const RideLogSchema::ReadableLog& log, std::map<RiderHeart::Key, int> ages) {
  return {RiderHeart::readAll(log), std::move(ages)};
}

std::optional<HeartSettings> heartOf(const Hearts& hearts, const RiderHeart::Key& rider) {
  const auto set = hearts.set.find(rider);
  const auto age = hearts.ages.find(rider);
  // A rider missing from either map is no failure: Heart::settings gets empty settings or no age
  // and decides whether that is enough. What it gives is still checked by Heart::problem before
  // use.
  const std::optional<HeartSettings> heart =
      Heart::settings(set == hearts.set.end() ? SetHeart{} : set->second,
                      age == hearts.ages.end() ? std::nullopt : std::optional<int>(age->second));
  if (!heart || !Heart::problem(*heart).empty())
    return std::nullopt;
  return heart;
}

namespace {
std::optional<RiderHeart::Key> keyOf(const StoredRide& ride) {
  const std::optional<std::int64_t> slot = storedInteger(ride.slot);
  const auto* name = std::get_if<std::string>(&ride.rider);
  if (!slot || !name)
    return std::nullopt;
  return RiderHeart::Key{*slot, *name};
}
} // namespace

std::optional<RideLoad> rideLoad(const RideLogSchema::ReadableLog& log, const Hearts& hearts,
                                 const StoredRide& ride) {
  const std::optional<RiderHeart::Key> rider = keyOf(ride);
  const std::optional<std::int64_t> id = storedInteger(ride.id);
  // Checked before the beats are read, since a log without the heart rate columns and table has
  // none to ask for.
  if (!rider || !id || !log.heartRate)
    return std::nullopt;
  const std::optional<HeartSettings> heart = heartOf(hearts, *rider);
  if (!heart)
    return std::nullopt;
  return Load::rideLoad(RideLogReader::readHeartRate(log, *id), *heart);
}

DailyLoads dailyLoads(const RideLogSchema::ReadableLog& log, const Hearts& hearts,
                      const RiderHeart::Key& rider) {
  DailyLoads loads;
  RideLogReader::forEachRow(log, [&](const StoredRide& ride) {
    // A ride whose slot or name cannot be used has no key, which differs from every rider, so it
    // is skipped as well.
    if (keyOf(ride) != rider)
      return;
    const DayNumber day = rideDay(ride.started);
    if (day == 0)
      return;
    const std::optional<RideLoad> load = rideLoad(log, hearts, ride);
    // Stays true once a ride had a load, which tells a list of real zeros from one where nothing
    // was measured.
    loads.measured = loads.measured || load.has_value();
    loads.rides.push_back({day, load ? load->load : 0});
  });
  return loads;
}

DayNumber rideDay(const StoredValue& started) {
  const auto* text = std::get_if<std::string>(&started);
  const std::optional<LoggedStart> start = text ? StartTime::parse(*text) : std::nullopt;
  if (!start)
    return 0;
  char date[16];
  // dayNumber is given month, day and year in this order: 9 March 2024 becomes "03-09-2024".
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", start->month, start->day, start->year);
  return dayNumber(date);
}
} // namespace RiderLoads
} // namespace rideo
