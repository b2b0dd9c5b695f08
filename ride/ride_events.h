#pragma once
#include "console/backend/time_types.h"
#include "rules/level_table.h"
#include <cstdint>
#include <optional>
#include <string>

namespace rideo {

// What a ride is and what happens in it, as plain data for whoever watches it.

enum class RidePhase : std::uint8_t { WarmUp, Workout, CoolDown };
enum class RideEnd : std::uint8_t { Completed, Stopped };

// Who rides, as the summary showed them.
struct RideRider {
  int slot = 1;
  std::string storedName; // as the profile holds it, padding and all
  int level = 0;
};

// The moment a ride began, as the program's clock gave it, and who began it.
struct RideStart {
  LocalDateTime local; // with its UTC offset
  Nanos monotonic = 0; // the program's monotonic clock
  TrainingPlan plan;
  RideRider rider;
};

// One quarter-step as the rider saw it.
struct RideStep {
  std::int32_t index = 0; // 0 for the first quarter-step of the ride
  RidePhase phase = RidePhase::WarmUp;
  bool pulseCheck = false;
  float elapsedSeconds = 0; // as the panel shows it after this step
  float meters = 0;
  Nanos monotonic = 0;  // when the step began
  std::int16_t bpm = 0; // a fresh heart-rate measurement, 0 for none
  // The bike's fresh figures, each absent while it measures none.
  std::optional<double> cadenceRpm{};
  std::optional<double> speedKmh{};
  std::optional<std::int16_t> powerWatts{};
  std::optional<std::uint32_t> distanceMetres{}; // the machine's total since its session began
};

// What happened, as runWorkout gives it back.
struct RideOutcome {
  RideEnd end = RideEnd::Completed;
  RidePhase phaseReached = RidePhase::WarmUp;
  float elapsedSeconds = 0; // as the panel last showed them
  float meters = 0;
  RideStart start;
};

// Watches a ride. Each call must return at once: none draws, waits or throws into the ride.
class RideObserver {
public:
  virtual ~RideObserver() = default;
  virtual void rideStarted(const RideStart& start) = 0;
  virtual void quarterStep(const RideStep& step) = 0;
  virtual void rideEnded(const RideOutcome& outcome) = 0;
  // The ride is on the rider's record: the rules ran and gave `levelAfter`, and the profile
  // is saved once the observers had their bounded time (program/ride_watchers.h). A ride
  // whose slot went to another rider meanwhile never gets here.
  virtual void rideRecorded(int levelAfter) = 0;
};
} // namespace rideo
