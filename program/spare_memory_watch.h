#pragma once
#include "ride/ride_events.h"

namespace rideo {

// The ride's start runs code it never runs again (the ride log's opening of its database,
// the sound's set-up): a few seconds in, once the log's first update is written, what was
// only the start's goes back as before the ride (spare_memory.h).
class SpareMemoryWatch final : public RideObserver {
public:
  // The quarter-step after the log's first update (RideLog::UpdateEverySeconds) has had a
  // second to be written.
  static constexpr int GiveBackStep = 12;
  void rideStarted(const RideStart&) override {}
  void quarterStep(const RideStep& step) override;
  void rideEnded(const RideOutcome&) override {}
  void rideRecorded(int) override {}
};
} // namespace rideo
