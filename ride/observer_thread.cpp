/*
 * Passes ride events from the ride's thread to the wrapped observer through a queue under one
 * mutex. The worker takes an event out under the lock but hands it on without it, so queueing does
 * not wait for the observer.
 */
#include "ride/observer_thread.h"
#include "console/bounded_wait.h"

ObserverThread::ObserverThread(RideObserver& wrapped)
    : wrapped_(wrapped), worker_([this] { work(); }) {}

ObserverThread::~ObserverThread() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void ObserverThread::rideStarted(const RideStart& start) {
  queue(start);
}
void ObserverThread::quarterStep(const RideStep& step) {
  queue(step);
}
void ObserverThread::rideEnded(const RideOutcome& outcome) {
  queue(outcome);
}

void ObserverThread::queue(Event event) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  changed_.notify_all();
}

bool ObserverThread::drain(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last event leaves it before it is handled.
  return BoundedWait::until(changed_, lock, BoundedWait::at(deadline),
                            [this] { return events_.empty() && !handling_; });
}

std::exception_ptr ObserverThread::failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

void ObserverThread::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !events_.empty(); });
    // Tested before the queue, so events still waiting are dropped.
    if (stopping_)
      return;
    const Event event = std::move(events_.front());
    events_.pop_front();
    if (failure_) {
      // Dropping the last event may be what a drain is waiting for.
      changed_.notify_all();
      continue;
    }
    handling_ = true;
    lock.unlock();
    std::exception_ptr failed;
    try {
      handOn(event);
    } catch (...) {
      failed = std::current_exception();
    }
    // Taken again before the shared state changes and the next wait begins.
    lock.lock();
    handling_ = false;
    if (failed && !failure_)
      failure_ = failed;
    changed_.notify_all();
  }
}

void ObserverThread::handOn(const Event& event) {
  if (const auto* start = std::get_if<RideStart>(&event))
    wrapped_.rideStarted(*start);
  else if (const auto* step = std::get_if<RideStep>(&event))
    wrapped_.quarterStep(*step);
  else
    wrapped_.rideEnded(std::get<RideOutcome>(event));
}
