#pragma once
#include "ride/ride_events.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace rideo {

// The rides of one run written to the ride log as they go: the row when a ride starts, its
// progress every few seconds of ride time, its end, and the level once it is recorded. The
// ride's calls only hand the work to the log's own thread, which writes the ride as it
// stands when it gets to it, so neither the ride nor a slow disk builds up a backlog. A
// write that fails (another program's lock held past the wait, a full disk) leaves the ride
// in memory, and the next write tries again, up to the ride's last; what of a ride the log
// could not take by then is kept for the rider (failure()).
class RideLog final : public RideObserver {
public:
  static constexpr const char* FileName = "ridelog.db";
  // Ride time between the updates of the row: the log is at most twice this behind.
  static constexpr float UpdateEverySeconds = 5;
  // How long the program waits for the log at the end of a ride.
  static constexpr int WaitSeconds = 5;
  using Deadline = std::chrono::steady_clock::time_point;

  // Nothing is opened or made before a ride starts.
  explicit RideLog(const std::string& path);
  // Writes what is left of a ride and waits for it, at most WaitSeconds.
  ~RideLog() override;
  RideLog(const RideLog&) = delete;
  RideLog& operator=(const RideLog&) = delete;

  // The log's thread starts with the run's first ride.
  void rideStarted(const RideStart& start) override;
  void quarterStep(const RideStep& step) override;
  void rideEnded(const RideOutcome& outcome) override;
  // The level is written as the ride's last update: flush() waits for it.
  void rideRecorded(int levelAfter) override;

  // Writes all the ride gave so far; gives whether it is written (or its logging failed)
  // by `deadline`.
  bool flush(Deadline deadline);
  // Waits for the updates asked for so far, as the ride asked for them.
  bool waitForUpdates(Deadline deadline);

  // Why a ride of this run is not whole in the log, with the file's name and what of the ride
  // the log holds: the first such ride's, or the ride still going's last failed write; empty
  // when none.
  std::string failure() const;

  struct Shared;

private:
  void request();
  void startWorker();
  void keepBike(const RideStep& step);
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  // The ride's own bookkeeping, touched only by the ride's thread.
  float lastUpdate_ = 0;
  std::optional<float> lastSample_;
  float lastStepSeconds_ = 0;
  std::optional<std::uint32_t> firstDistance_; // the machine's count at its first in the ride
  double speedMetres_ = 0;                     // the measured speed's, without the machine's count
  RidePhase lastPhase_ = RidePhase::WarmUp;
  bool dirty_ = false;
};
} // namespace rideo
