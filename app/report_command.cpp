/*
 * Makes the rider report in two passes: standings from the profile file, then, when a log path is
 * given, training figures added to them in place from the ride log. A profile file that cannot be
 * read ends it with status 1 and no output, while a RideLogError leaves the status at 0.
 */
#include "app/report_command.h"
#include "program/profile_riders.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"
#include "ride_log/rider_loads.h"
#include "rules/day_number.h"
#include "rules/level_table.h"
#include "users/rider_standing.h"
#include "users/stored_riders.h"

namespace rideo {

namespace {
// Each rider's figures by today, the profile's ages estimating their hearts.
void addTraining(std::vector<RiderStanding>& riders, const std::string& logPath,
                 const std::string& profilePath, std::string_view today) {
  try {
    const RideLogSchema::ReadableLog log = RideLogSchema::openForReading(logPath);
    if (!RideLogReader::hasHeartRate(log))
      return;
    const RiderLoads::Hearts hearts = RiderLoads::hearts(log, profileRiders(profilePath).ages);
    // Figures are set rider by rider, so an error thrown midway leaves the earlier riders with
    // theirs and the later ones without.
    for (RiderStanding& rider : riders) {
      const RiderLoads::DailyLoads loads =
          RiderLoads::dailyLoads(log, hearts, {rider.slot, rider.name});
      const std::vector<TrainingDay> days = Load::trainingDays(loads.rides, dayNumber(today));
      // The last day's values are the ones reported; the test for empty days must come before
      // back().
      if (loads.measured && !days.empty())
        rider.training =
            RiderStanding::Training{days.back().fitness, days.back().fatigue, days.back().form()};
    }
  } catch (const RideLogError&) {
    // The report stands without the log's figures.
  }
}
} // namespace

ReportOutcome reportOnRiders(const std::string& path, ReportFormat format, std::string_view today,
                             const std::string& logPath) {
  const StoredRiders stored = readStoredRiders(path);
  if (!stored.error.empty())
    return {1, "", stored.error};
  LevelTable levels;
  levels.load();
  std::vector<RiderStanding> riders;
  for (const UserProfile& profile : stored.riders)
    riders.push_back(riderStanding(profile, levels, today));
  if (!logPath.empty())
    addTraining(riders, logPath, path, today);
  return {0, riderReport(riders, format, today), ""};
}
} // namespace rideo
