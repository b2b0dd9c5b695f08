#pragma once
#include "ride/ride_events.h"
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <variant>

// Watches a ride for another observer on a thread of its own, so however long that one
// takes, the ride never waits for it: each event is queued and handed on in order.
// A failure of the wrapped observer is kept, never thrown into the ride; the events after
// it are not handed on.
class ObserverThread final : public RideObserver {
public:
  explicit ObserverThread(RideObserver& wrapped);
  // Finishes the event in hand and drops the rest: drain first to keep them.
  ~ObserverThread() override;
  ObserverThread(const ObserverThread&) = delete;
  ObserverThread& operator=(const ObserverThread&) = delete;

  void rideStarted(const RideStart& start) override;
  void quarterStep(const RideStep& step) override;
  void rideEnded(const RideOutcome& outcome) override;

  // Waits until every event queued so far is handled or dropped, or the deadline has
  // passed; gives whether it was.
  bool drain(std::chrono::steady_clock::time_point deadline);
  // The wrapped observer's first failure; none while it has not failed.
  std::exception_ptr failure() const;

private:
  using Event = std::variant<RideStart, RideStep, RideOutcome>;
  void queue(Event event);
  void work();
  void handOn(const Event& event);

  RideObserver& wrapped_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Event> events_;
  bool handling_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread worker_; // last, so it starts once the rest is set up
};
