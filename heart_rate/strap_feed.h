#pragma once
#include "console/backend/time_types.h"
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// What the strap's thread hands the ride: the latest beat and, for after the program, why the
// strap was not used. Arrivals are counted rather than timed on that thread, because the
// program's clock (virtual in tests) may be read only on the ride's thread: the first
// `freshBpm` call that sees an arrival takes its own `now` as the arrival's time.
class StrapFeed {
public:
  static constexpr Nanos FreshFor = 3 * NanosPerSecond;

  StrapFeed();
  ~StrapFeed();
  StrapFeed(const StrapFeed&) = delete;
  StrapFeed& operator=(const StrapFeed&) = delete;

  // The strap's thread.
  void arrived(std::uint16_t bpm);
  void notUsed(std::string why); // replaces an earlier reason; cleared by a measurement
  int stopDescriptor() const { return stop_; } // readable once the program wants the strap gone

  // The ride's thread: a rate that arrived less than FreshFor ago, else 0.
  std::int16_t freshBpm(Nanos now);

  // The program's thread.
  void stop();
  bool measured();
  std::uint64_t arrivals(); // measurements taken so far
  // Until `count` measurements were taken, `limit` at most; whether they were.
  bool waitForArrivals(std::uint64_t count, std::chrono::milliseconds limit);
  std::string reason(); // why no measurement ever came, when known

private:
  std::mutex mutex_;
  std::condition_variable arrival_;
  std::uint64_t arrivals_ = 0;
  std::int16_t bpm_ = 0;
  Nanos hostArrival_ = 0; // the machine's clock, to spot a beat that waited unseen
  std::string why_;
  int stop_ = -1;

  // The ride's view.
  std::uint64_t seen_ = 0;
  Nanos seenAt_ = 0;
  std::int16_t seenBpm_ = 0;
};
