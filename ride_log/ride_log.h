#pragma once
#include "workout/ride_events.h"
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The rider as the program knows them when the ride begins.
struct RideLogRider {
  int slot = 1;
  std::string storedName; // as the profile holds it, padding and all
  int level = 0;          // as the summary showed it
};

// One ride written to the ride log as it goes: the row when the ride starts, its progress at
// least every few seconds of ride time, its end, and the level once the ride is recorded.
// The calls only hand the work to the log's own thread, so none of them delays the ride; a
// failure ends the logging of the ride and is kept for the rider (takeLateFailure).
class RideLog final : public RideObserver {
public:
  static constexpr const char* FileName = "ridelog.db";
  // Ride time between the updates of the row: the log is at most twice this behind.
  static constexpr float UpdateEverySeconds = 5;
  // How long the program waits for the log at the end of a ride.
  static constexpr int WaitSeconds = 5;

  // Nothing is opened or made before the ride starts.
  RideLog(const std::string& path, RideLogRider rider);
  // Writes what is left of the ride and waits for it, at most WaitSeconds.
  ~RideLog() override;
  RideLog(const RideLog&) = delete;
  RideLog& operator=(const RideLog&) = delete;

  void rideStarted(const RideStart& start) override;
  void quarterStep(const RideStep& step) override;
  void rideEnded(const RideOutcome& outcome) override;

  // The rider's level once the ride is recorded, written before the program saves the
  // profile: waits for the log, at most WaitSeconds.
  void finish(int levelAfter);
  // Waits until every update asked for so far is in the log (or its logging failed), at
  // most WaitSeconds.
  void flush();

  // What could not be logged in this run, for the rider once the program has ended: the
  // first failure, said once; empty when none.
  static std::string takeLateFailure();

  struct Shared;

private:
  void request();
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  // The ride's own bookkeeping, touched only by the ride's thread.
  float lastUpdate_ = 0;
  std::optional<float> lastSample_;
  RidePhase lastPhase_ = RidePhase::WarmUp;
  bool dirty_ = false;
};
