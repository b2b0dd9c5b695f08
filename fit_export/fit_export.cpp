#include "fit_export/fit_export.h"
#include "fit_export/fit_activity.h"
#include "fit_export/fit_encoding.h"
#include "fit_export/fit_file_write.h"
#include "fit_export/fit_profile.h"
#include "fit_export/ride_laps.h"
#include "ride_log/start_time.h"
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <system_error>

namespace rideo {

namespace {
// Why a ride cannot become a file, or nothing when it can.
std::string unexportable(const LoggedRide& ride, const std::optional<LoggedStart>& start) {
  if (!start)
    return "its start time is no ISO 8601 date and time with a UTC offset";
  const std::int64_t begin = start->unixSeconds - FitProfile::UnixToFitSeconds;
  if (begin < FitProfile::FirstDate)
    return "it started before mid-1998 (1998-07-03 21:24:16 UTC), too early for a FIT date";
  if (ride.slot < 1 || ride.slot > 7)
    return "its slot is not 1 to 7";
  if (ride.plannedMinutes < 0 || ride.plannedMinutes > 24 * 60)
    return "its plan's minutes are out of range";
  if (!(ride.seconds >= 0 && ride.seconds <= plannedSeconds(ride.plannedMinutes)))
    return "its seconds are not within its plan";
  // The end and its local time must stay below the date field's "no value".
  if (begin + static_cast<std::int64_t>(ride.seconds) + 86400 >= 0xFFFFFFFFLL)
    return "it started after the last date a FIT file holds";
  return {};
}

std::string fileStem(const LoggedStart& start, int slot) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d%02d%02d-slot%d", start.year, start.month,
                start.day, start.hour, start.minute, start.second, slot);
  return name;
}

std::string fileName(const LoggedStart& start, int slot) {
  return fileStem(start, slot) + ".fit";
}

// The hour repeated when summer time ends, or two copies started in one second, give two
// rides one local start: the later of them in the export's order takes "-2", then "-3", so
// no file of an export replaces another of it and the same export gives the same names.
std::string untakenName(const LoggedStart& start, int slot, std::set<std::string>& taken) {
  std::string name = fileName(start, slot);
  for (int copy = 2; taken.contains(name); ++copy)
    name = fileStem(start, slot) + "-" + std::to_string(copy) + ".fit";
  taken.insert(name);
  return name;
}
} // namespace

std::vector<std::filesystem::path> exportFit(const std::vector<LoggedRide>& rides,
                                             const HeartRateLookup& heartRate,
                                             const std::filesystem::path& folder,
                                             std::string& notes, const FitFileWritten& wrote,
                                             bool shortRides, const BikeLookup& bike) {
  std::vector<std::filesystem::path> written;
  std::set<std::string> taken;
  bool folderMade = false;
  std::size_t shortOnes = 0;
  for (const LoggedRide& ride : rides) {
    const std::optional<LoggedStart> start = StartTime::parse(ride.started);
    if (const std::string why = unexportable(ride, start); !why.empty()) {
      notes += "ride " + std::to_string(ride.id) + " left out: " + why + "\n";
      continue;
    }
    if (!shortRides && ride.seconds < ShortestExportedSeconds) {
      ++shortOnes;
      continue;
    }
    const std::vector<std::uint8_t> bytes = FitEncoding::file(fitActivity(
        ride, *start, heartRate(ride.id), bike ? bike(ride.id) : std::vector<BikeSample>{}));
    if (!folderMade) {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      if (error)
        throw std::runtime_error(folder.string() + ": " + error.message());
      folderMade = true;
    }
    const std::filesystem::path path = folder / untakenName(*start, ride.slot, taken);
    writeFileWhole(path, bytes);
    written.push_back(path);
    if (wrote)
      wrote(path);
  }
  if (shortOnes > 0)
    notes += std::to_string(shortOnes) + (shortOnes == 1 ? " ride" : " rides") +
             " shorter than a minute left out (--all exports them too)\n";
  return written;
}
} // namespace rideo
