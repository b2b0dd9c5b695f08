#include "users/rider_standing.h"
#include "rules/day_number.h"
#include "rules/later_date.h"
#include "rules/progression.h"
#include "rules/ride_length.h"
#include "rules/text_forms.h"
#include <algorithm>

namespace rideo {

namespace {
constexpr int HighestLevel = 12;

bool isBlank(unsigned char byte) {
  return byte == 0 || byte == ' ';
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c); });
}

// A stored text as it may be shown; a control byte marks the record as damaged.
std::string shownText(std::string_view stored, bool& damaged) {
  TextForms::Shown shown = TextForms::storedText(stored);
  damaged = damaged || shown.controlBytes;
  return std::move(shown.text);
}

// The program stores MM-DD-YYYY or, in a slot never written, nothing.
std::string shownDate(std::string_view stored, bool& damaged) {
  if (!isBlank(stored) && laterDate(stored, 0).empty())
    damaged = true;
  return shownText(stored, damaged);
}

// Whether a program started `days` from today still shows the level it shows today.
bool keepsLevel(const UserProfile& profile, std::string_view today, int days) {
  UserProfile later = profile;
  applyLevelDecay(later, dayNumber(laterDate(today, days)));
  return later.level == profile.level;
}

std::optional<std::string> keepLevelUntil(const UserProfile& profile, int levelAtNextStart,
                                          std::string_view today) {
  const DayNumber todayNumber = dayNumber(today);
  if (levelAtNextStart != profile.level || todayNumber == 0 || !keepsLevel(profile, today, 0))
    return std::nullopt;
  // The decay only grows more likely as the days pass, so the last day that keeps the level
  // lies between today and the first day surely past a week after the last ride.
  const DayNumber lastRide = dayNumber(profile.workoutDates[0]);
  int keeps = 0, drops = 8 + std::max(0, lastRide - todayNumber);
  if (keepsLevel(profile, today, drops))
    return std::nullopt; // level 1 or below: waiting never lowers it
  while (drops - keeps > 1) {
    const int middle = keeps + (drops - keeps) / 2;
    (keepsLevel(profile, today, middle) ? keeps : drops) = middle;
  }
  return laterDate(today, keeps);
}

// Daily rides from today as the program would record them, each after the load's decay.
std::optional<int> ridesToRaiseLevel(UserProfile rider, int levelAtNextStart,
                                     const LevelTable& levels, std::string_view today) {
  for (int ride = 1; ride <= RideSearchBound; ++ride) {
    const std::string day = laterDate(today, ride - 1);
    applyLevelDecay(rider, dayNumber(day));
    recordWorkout(rider, levels.planFor(rider.level), day);
    if (rider.level > levelAtNextStart)
      return ride;
  }
  return std::nullopt;
}
} // namespace

bool holdsRider(const UserRecord& record) {
  return !std::all_of(record.bytes.begin(), record.bytes.end(),
                      [](std::uint8_t byte) { return isBlank(byte); });
}

RiderStanding riderStanding(const UserProfile& profile, const LevelTable& levels,
                            std::string_view today) {
  RiderStanding standing;
  bool& damaged = standing.damaged;
  standing.slot = profile.slot;
  standing.name = shownText(profile.name, damaged);
  standing.age = profile.age;
  standing.level = profile.level;
  damaged = damaged || profile.level < 0 || profile.level > HighestLevel;
  standing.startDate = shownDate(profile.startDate, damaged);
  for (std::size_t i = 0; i < standing.rideDates.size(); ++i)
    standing.rideDates[i] = shownDate(profile.workoutDates[i], damaged);

  UserProfile loaded = profile;
  applyLevelDecay(loaded, dayNumber(today));
  standing.levelAtNextStart = loaded.level;
  standing.plan = levels.planFor(loaded.level);
  standing.metersPerRide = static_cast<int>(wholeRideMeters(standing.plan));

  const DayNumber todayNumber = dayNumber(today), lastRide = dayNumber(profile.workoutDates[0]);
  if (todayNumber != 0 && lastRide != 0)
    standing.daysSinceLastRide = todayNumber - lastRide;
  standing.keepLevelUntil = keepLevelUntil(profile, loaded.level, today);
  standing.ridesToRaiseLevel = ridesToRaiseLevel(profile, loaded.level, levels, today);
  standing.rideTodayRaisesLevel = standing.ridesToRaiseLevel == 1;
  return standing;
}
} // namespace rideo
