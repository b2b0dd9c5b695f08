/*
 * Hands the strap's pulse from the thread that receives it to the ride's thread, under one mutex.
 * A valid rate replaces the last one and raises a count; freshBpm notices the changed count,
 * stamps the rate with the ride's clock and returns it until it is stale. An eventfd tells the
 * strap's thread to stop.
 */
#include "heart_rate/strap_feed.h"
#include "console/bounded_wait.h"
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
// The machine's clock, which any thread may read; the ride's own clock may be virtual.
Nanos machineNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
} // namespace

StrapFeed::StrapFeed() : stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (stop_ < 0)
    throw std::system_error(errno, std::generic_category(), "eventfd");
}

StrapFeed::~StrapFeed() {
  ::close(stop_);
}

void StrapFeed::arrived(std::uint16_t bpm) {
  // A rate above 32767 would not fit the signed 16-bit field, and 0 is what freshBpm returns for
  // no rate.
  if (bpm == 0 || bpm > INT16_MAX)
    return;
  std::lock_guard lock(mutex_);
  ++arrivals_;
  bpm_ = static_cast<std::int16_t>(bpm);
  hostArrival_ = machineNow();
  why_.clear();
  arrival_.notify_all();
}

void StrapFeed::notUsed(std::string why) {
  std::lock_guard lock(mutex_);
  // A reason given after the first measurement is dropped.
  if (arrivals_ == 0)
    why_ = std::move(why);
}

std::int16_t StrapFeed::freshBpm(Nanos now) {
  std::lock_guard lock(mutex_);
  if (arrivals_ == 0)
    return 0;
  if (arrivals_ != seen_) {
    // Later calls without a new arrival keep this time: a rate first seen at 5 s is gone at 8 s.
    seen_ = arrivals_;
    seenAt_ = now;
    seenBpm_ = bpm_;
  }
  // A beat that lay unseen (between rides) is as old as the machine says.
  if (machineNow() - hostArrival_ >= FreshFor || now - seenAt_ >= FreshFor)
    return 0;
  return seenBpm_;
}

void StrapFeed::stop() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
}

bool StrapFeed::measured() {
  return arrivals() > 0;
}

std::uint64_t StrapFeed::arrivals() {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

bool StrapFeed::waitForArrivals(std::uint64_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return BoundedWait::until(arrival_, lock, BoundedWait::after(limit),
                            [&] { return arrivals_ >= count; });
}

std::string StrapFeed::reason() {
  std::lock_guard lock(mutex_);
  return why_;
}
