#pragma once
#include "console/backend/time_types.h"
#include "heart_rate/strap_choice.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class StrapFeed;

// A heart-rate strap read in the background for as long as the handle lives.
class HeartRateStrap {
public:
  struct Running;
  explicit HeartRateStrap(std::unique_ptr<Running> running);
  ~HeartRateStrap(); // stops the strap: its thread undoes what it started on the bus
  HeartRateStrap(const HeartRateStrap&) = delete;
  HeartRateStrap& operator=(const HeartRateStrap&) = delete;

  // The ride's thread, once a quarter-step: a rate measured less than 3 s ago, else 0.
  std::int16_t freshBpm(Nanos now);

  // Stops the strap, waiting 3 s at most for its thread. Then, the line to show after the
  // program when a strap was asked for and never measured (empty otherwise).
  void stop();
  std::string lateMessage();

private:
  std::shared_ptr<Running> running_;
};

namespace HeartRate {
// Returns at once; the bus is looked at on the strap's own thread.
std::unique_ptr<HeartRateStrap> start(const StrapSetting& setting);

// The same with the BlueZ client given, for tests that link it rather than load it.
std::unique_ptr<HeartRateStrap>
startWith(const StrapSetting& setting, std::function<void(const StrapChoice&, StrapFeed&)> client);
} // namespace HeartRate
