#include "ride_log/ride_log.h"
#include "ride_log/logged_ride.h"
#include "ride_log/logged_text.h"
#include "ride_log/ride_log_schema.h"
#include "ride_log/ride_store.h"
#include "ride_log/start_time.h"
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

// What the ride's thread and the log's thread share. The worker holds it too, so a worker
// that never came back (a disk that hangs) outlives the RideLog safely.
struct RideLog::Shared {
  std::mutex mutex;
  std::condition_variable wake; // work for the worker
  std::condition_variable done; // work written, or the worker gone
  std::string path;
  LoggedRide row; // the ride as it stands now
  bool started = false;
  std::vector<HeartRateSample> newSamples;
  std::uint64_t requested = 0, written = 0;
  bool failed = false, closing = false, gone = false;
};

namespace {
using SteadyClock = std::chrono::steady_clock;

std::mutex lateFailureMutex;
std::string lateFailure;

void keepFailure(const std::string& path, const std::string& reason) {
  std::lock_guard lock(lateFailureMutex);
  if (lateFailure.empty())
    lateFailure = "the ride was not kept in the ride log " + path + ": " + reason;
}

const char* phaseName(RidePhase phase) {
  switch (phase) {
  case RidePhase::WarmUp:
    return "warm-up";
  case RidePhase::Workout:
    return "workout";
  case RidePhase::CoolDown:
    break;
  }
  return "cool-down";
}

// To the centimetre: the float's last bits are noise to anyone reading the log.
double loggedMeters(float meters) {
  return std::round(static_cast<double>(meters) * 100) / 100;
}

void work(const std::shared_ptr<RideLog::Shared>& shared) {
  RideLog::Shared& s = *shared;
  std::unique_ptr<Sqlite::Database> db;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.closing || s.requested > s.written; });
    if (s.requested == s.written)
      break;
    const std::uint64_t target = s.requested;
    LoggedRide row = s.row;
    std::vector<HeartRateSample> samples;
    samples.swap(s.newSamples);
    const bool failed = s.failed;
    lock.unlock();
    std::string failure;
    if (!failed) {
      try {
        if (!db)
          db = RideLogSchema::openForWriting(s.path);
        // The row goes in as it stands; an update follows only for what it lacks.
        const bool inserting = row.id == 0;
        if (inserting) {
          row.id = RideStore::insert(*db, row);
          std::lock_guard idLock(s.mutex);
          s.row.id = row.id;
        }
        if (!inserting || !samples.empty())
          RideStore::update(*db, row, samples);
      } catch (const RideLogError& error) {
        failure = error.reason;
      } catch (const std::bad_alloc&) {
        failure = "out of memory";
      } catch (const std::exception&) {
        failure = "an unexpected failure";
      }
    }
    lock.lock();
    if (!failure.empty()) {
      s.failed = true;
      keepFailure(s.path, failure);
      db.reset();
    }
    s.written = target;
    s.done.notify_all();
  }
  s.gone = true;
  s.done.notify_all();
}

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

SteadyClock::time_point waitDeadline() {
  return SteadyClock::now() + std::chrono::seconds(RideLog::WaitSeconds);
}

// Waits, with the lock held, until `ready` or the deadline; a log that does not answer in
// time is given up for this ride.
template <typename Ready>
void waitFor(RideLog::Shared& s, std::unique_lock<std::mutex>& lock, Ready ready) {
  if (!s.done.wait_until(lock, waitDeadline(), ready) && !s.failed) {
    s.failed = true;
    keepFailure(s.path,
                "it did not answer within " + std::to_string(RideLog::WaitSeconds) + " seconds");
  }
}
} // namespace

RideLog::RideLog(const std::string& path, RideLogRider rider)
    : shared_(std::make_shared<Shared>()) {
  shared_->path = absolutePath(path);
  LoggedRide& row = shared_->row;
  row.slot = rider.slot;
  row.rider = LoggedText::riderName(rider.storedName);
  row.level = rider.level;
  row.phase = phaseName(RidePhase::WarmUp);
  row.outcome = "interrupted";
  worker_ = std::thread(work, shared_);
}

RideLog::~RideLog() {
  {
    std::unique_lock lock(shared_->mutex);
    if (dirty_)
      ++shared_->requested;
    shared_->closing = true;
    shared_->wake.notify_one();
    waitFor(*shared_, lock, [&] { return shared_->gone; });
  }
  if (shared_->gone)
    worker_.join();
  else
    worker_.detach();
}

void RideLog::request() {
  ++shared_->requested;
  dirty_ = false;
  shared_->wake.notify_one();
}

void RideLog::rideStarted(const RideStart& start) {
  // Formatted before the lock: the worker never waits for it.
  std::string started = StartTime::isoText(start.local, StartTime::utcOffsetMinutes(start.local));
  std::lock_guard lock(shared_->mutex);
  shared_->row.started = std::move(started);
  shared_->row.plannedMinutes = start.plan.minutes;
  shared_->started = true;
  request();
}

void RideLog::quarterStep(const RideStep& step) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->started)
    return;
  LoggedRide& row = shared_->row;
  row.seconds = step.elapsedSeconds;
  row.meters = loggedMeters(step.meters);
  row.phase = phaseName(step.phase);
  dirty_ = true;
  if (step.bpm != 0 && (!lastSample_ || step.elapsedSeconds - *lastSample_ >= 1.0f)) {
    shared_->newSamples.push_back({step.elapsedSeconds, step.bpm});
    lastSample_ = step.elapsedSeconds;
  }
  if (step.elapsedSeconds - lastUpdate_ >= UpdateEverySeconds || step.phase != lastPhase_) {
    lastUpdate_ = step.elapsedSeconds;
    lastPhase_ = step.phase;
    request();
  }
}

void RideLog::rideEnded(const RideOutcome& outcome) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->started)
    return;
  LoggedRide& row = shared_->row;
  row.seconds = outcome.elapsedSeconds;
  row.meters = loggedMeters(outcome.meters);
  row.phase = phaseName(outcome.phaseReached);
  row.outcome = outcome.end == RideEnd::Completed ? "completed" : "stopped";
  request();
}

void RideLog::finish(int levelAfter) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->started)
      return;
    shared_->row.levelAfter = levelAfter;
    request();
  }
  flush();
}

void RideLog::flush() {
  std::unique_lock lock(shared_->mutex);
  const std::uint64_t target = shared_->requested;
  waitFor(*shared_, lock, [&] { return shared_->written >= target || shared_->gone; });
}

std::string RideLog::takeLateFailure() {
  std::lock_guard lock(lateFailureMutex);
  return std::exchange(lateFailure, {});
}
