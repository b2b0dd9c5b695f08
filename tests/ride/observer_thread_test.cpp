/*
 * Checks that a ride can feed a slow or failing observer through ObserverThread without being held
 * up or hit by its exceptions. The test thread plays the ride, while the wrapped observer runs on
 * another thread and waits at a gate the test opens. Its plain fields are written over there, so
 * the tests read them only after a successful drain or once the ObserverThread is gone.
 */
#include "ride/observer_thread.h"
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Held at its first event until let go; then records, failing at one chosen step.
struct GatedObserver final : RideObserver {
  std::promise<void> gate;
  // Must stay below the gate: members are initialised in the order they are declared, and this one
  // takes its future from the gate.
  std::shared_future<void> opened = gate.get_future().share();
  std::vector<std::int32_t> steps;
  std::thread::id thread;
  int starts = 0, ends = 0;
  // Steps count from 0, so -1 never fails.
  std::int32_t failAt = -1;
  void rideStarted(const RideStart&) override {
    thread = std::this_thread::get_id();
    opened.wait();
    ++starts;
  }
  void quarterStep(const RideStep& step) override {
    // Thrown before the step is recorded, so steps ends with the last one that succeeded.
    if (step.index == failAt)
      throw std::runtime_error("Disk full");
    steps.push_back(step.index);
  }
  void rideEnded(const RideOutcome&) override { ++ends; }
};

void ride(RideObserver& observer, std::int32_t steps) {
  observer.rideStarted({});
  for (std::int32_t i = 0; i < steps; ++i) {
    RideStep step;
    step.index = i;
    observer.quarterStep(step);
  }
  observer.rideEnded({});
}
} // namespace

TEST(ObserverThread, NeverHoldsTheRideAndHandsEverythingOnInOrder) {
  GatedObserver slow;
  ObserverThread thread(slow);
  // The gate opens only further down, so a call that waited for the observer would hang the test
  // here.
  ride(thread, 1680); // returns while the wrapped observer is still held at the start
  EXPECT_FALSE(thread.drain(SteadyClock::now() + 20ms));
  slow.gate.set_value();
  ASSERT_TRUE(thread.drain(SteadyClock::now() + 10s));
  EXPECT_EQ(slow.starts, 1);
  ASSERT_EQ(slow.steps.size(), 1680u);
  for (std::size_t i = 0; i < slow.steps.size(); ++i)
    ASSERT_EQ(slow.steps[i], static_cast<std::int32_t>(i));
  EXPECT_EQ(slow.ends, 1);
  EXPECT_NE(slow.thread, std::this_thread::get_id());
  EXPECT_FALSE(thread.failure());
}

TEST(ObserverThread, KeepsTheFirstFailureAndHandsOnNothingAfterIt) {
  GatedObserver failing;
  failing.failAt = 3;
  // Opened beforehand, as only the failure matters here. A promise takes its value once, so a
  // second set_value would throw.
  failing.gate.set_value();
  ObserverThread thread(failing);
  EXPECT_NO_THROW(ride(thread, 10));
  ASSERT_TRUE(thread.drain(SteadyClock::now() + 10s));
  EXPECT_EQ(failing.steps, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(failing.ends, 0);
  ASSERT_TRUE(thread.failure());
  try {
    std::rethrow_exception(thread.failure());
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
}

TEST(ObserverThread, DrainsAtOnceWithNothingQueuedAndStopsWhileStillHeld) {
  GatedObserver held;
  {
    // Declared after the observer it wraps and in a scope of its own, so it is destroyed first and
    // the counts below are final.
    ObserverThread thread(held);
    EXPECT_TRUE(thread.drain(SteadyClock::now()));
    ride(thread, 4);
    EXPECT_FALSE(thread.drain(SteadyClock::now() + 10ms));
    held.gate.set_value(); // the one in hand ends; the rest is dropped as the thread stops
  }
  // How many steps got through before the stop depends on timing, anything from none to all 4.
  EXPECT_EQ(held.starts, 1);
  EXPECT_LE(held.steps.size(), 4u);
}
