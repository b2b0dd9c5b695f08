/*
 * Shows one rider's heart settings, after first storing any values given. riderOf() picks the
 * rider, merged() lays the given values over the stored ones, Heart::settings fills the gaps with
 * estimates, and only values that pass Heart::problem are written. The log opened for reading is
 * let go before it is opened again for writing. Status 2 marks a refusal of given values, 1 the
 * other failures.
 */
#include "app/heart_command.h"
#include "program/profile_riders.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"
#include "ride_log/rider_heart.h"
#include "rules/printable_text.h"
#include <cstdio>

namespace rideo {

namespace {
// The rider the settings are of, and the age their estimates come from.
struct HeartRider {
  RiderHeart::Key key;
  // None for a rider known from the log alone.
  std::optional<int> age;
};

// Of the slot asked for, or of the last logged ride's: as the profile holds it now, else as
// its latest ride has it.
std::optional<HeartRider> riderOf(const RideLogSchema::ReadableLog& log,
                                  const HeartRequest& request, std::string& why) {
  // 0 means no slot known. Each fitting row below overwrites slot and name, so the last one read
  // stays; a row whose name is not text clears the name instead of leaving an older ride's.
  int slot = request.rider.value_or(0);
  std::string logged;
  RideLogReader::forEachRow(log, [&](const StoredRide& row) {
    const std::optional<std::int64_t> rowSlot = storedInteger(row.slot);
    const auto* name = std::get_if<std::string>(&row.rider);
    if (!rowSlot || !isRiderSlot(*rowSlot) || (request.rider && *rowSlot != *request.rider))
      return;
    slot = static_cast<int>(*rowSlot);
    logged = name ? *name : "";
  });
  if (slot == 0) {
    why = "no ride in the log tells whose settings to show: give --rider N";
    return std::nullopt;
  }
  const ProfileRiders riders = profileRiders(request.profileFile);
  if (const auto held = riders.bySlot.find(slot); held != riders.bySlot.end())
    return HeartRider{held->second, riders.ages.at(held->second)};
  if (logged.empty()) {
    why = "slot " + std::to_string(slot) + " holds no rider";
    return std::nullopt;
  }
  return HeartRider{{slot, logged}, std::nullopt};
}

// Field by field: a stored maximum of 185 and resting rate of 60 with only 55 resting given make
// 185 and 55.
SetHeart merged(SetHeart stored, const SetHeart& given) {
  if (given.maximum)
    stored.maximum = given.maximum;
  if (given.resting)
    stored.resting = given.resting;
  if (given.threshold)
    stored.threshold = given.threshold;
  if (given.female)
    stored.female = given.female;
  return stored;
}

bool anyGiven(const SetHeart& set) {
  return set.maximum || set.resting || set.threshold || set.female;
}

std::string line(const char* label, const std::string& value) {
  std::string text = "  " + std::string(label);
  // Values start after 24 characters. resize would also cut a longer label: the longest here,
  // 'Threshold heart rate', takes 22 with its indent.
  text.resize(24, ' ');
  return text + value + "\n";
}

std::string shown(const HeartRider& rider, const HeartSettings& heart) {
  const auto bpm = [](int value) { return std::to_string(value) + " bpm"; };
  std::string out = "Heart of " + printableText(rider.key.second) + " (slot " +
                    std::to_string(rider.key.first) + ")\n";
  out += line("Maximum heart rate",
              bpm(heart.maximum) + (heart.maximumEstimated
                                        ? " (estimated: 220 less the age, " +
                                              std::to_string(rider.age.value_or(0)) + ")"
                                        : ""));
  out += line("Resting heart rate",
              bpm(heart.resting) + (heart.restingEstimated ? " (estimated)" : ""));
  out += line("Threshold heart rate",
              bpm(heart.threshold) +
                  (heart.thresholdEstimated ? " (estimated: 90 % of the maximum)" : ""));
  char factor[16];
  std::snprintf(factor, sizeof factor, "%.2f", heart.factor());
  out += line("Sex", std::string(heart.female ? "female" : "male") + ", factor " + factor +
                         (heart.sexEstimated ? " (estimated)" : ""));
  return out;
}
} // namespace

ReportOutcome heartCommand(const HeartRequest& request) {
  const std::string cannot = "cannot read the ride log '" + request.logFile + "': ";
  HeartRider rider;
  HeartSettings heart;
  try {
    const RideLogSchema::ReadableLog log = RideLogSchema::openForReading(request.logFile);
    std::string why;
    const std::optional<HeartRider> found = riderOf(log, request, why);
    if (!found)
      return {1, "", why};
    rider = *found;
    const std::optional<HeartSettings> settings =
        Heart::settings(merged(RiderHeart::read(log, rider.key), request.set), rider.age);
    // Status 2 when values were given but left the maximum open, 1 when the settings were only to
    // be shown.
    if (!settings)
      return {anyGiven(request.set) ? 2 : 1, "",
              "no age in the profile to estimate the maximum heart rate of " +
                  printableText(rider.key.second) + " from: give max=BPM"};
    heart = *settings;
  } catch (const RideLogError& error) {
    return {1, "", cannot + error.reason};
  }
  if (anyGiven(request.set)) {
    // Checks the merged settings, so a new resting rate is held against the stored maximum.
    // Without new values nothing is checked, and stored ones are shown as they are.
    if (const std::string problem = Heart::problem(heart); !problem.empty())
      return {2, "", problem};
    try {
      const auto db = RideLogSchema::openForWriting(request.logFile);
      // Only the given values are stored, not the merged ones: an estimate written here would
      // count as set and no longer follow the age.
      RiderHeart::write(*db, rider.key, request.set);
    } catch (const RideLogError& error) {
      return {1, "", "cannot write the ride log '" + request.logFile + "': " + error.reason};
    }
  }
  return {0, shown(rider, heart), ""};
}
} // namespace rideo
