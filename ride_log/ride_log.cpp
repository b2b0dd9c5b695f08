#include "ride_log/ride_log.h"
#include "console/system/bounded_wait.h"
#include "ride_log/logged_ride.h"
#include "ride_log/logged_values.h"
#include "ride_log/ride_log_schema.h"
#include "ride_log/ride_store.h"
#include "ride_log/start_time.h"
#include "rules/text_forms.h"
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace rideo {

// What the ride's thread and the log's thread share. The worker holds it too, so a worker
// that never came back (a disk that hangs) outlives the RideLog safely.
struct RideLog::Shared {
  mutable std::mutex mutex;
  std::condition_variable wake; // work for the worker
  std::condition_variable done; // work written, or the worker gone
  std::string path;
  LoggedRide row;                          // the ride as it stands now; id 0 until its row is in
  std::uint64_t ride = 0;                  // counts the rides begun
  bool riding = false;                     // between the start and the level after
  std::vector<HeartRateSample> newSamples; // not in the log yet
  std::vector<BikeSample> newBikeSamples;  // likewise
  std::optional<LoggedRide> kept;          // the ride as the log holds it, once its row is in
  std::string unwritten; // why the last write of the ride failed; empty once one went in
  std::uint64_t requested = 0, written = 0;
  bool givenUp = false; // the log did not answer in time: this ride's logging has ended
  bool closing = false, gone = false;
  std::string failure; // the run's first ride not whole in the log
};

namespace {
// What of the ride the log holds, for the rider: nothing, or its row as last written.
std::string notKept(const RideLog::Shared& s, const std::string& reason) {
  const std::string log = "the ride log " + s.path;
  if (!s.kept)
    return "the ride was not kept in " + log + ": " + reason;
  const LoggedOutcome outcome = s.kept->outcome.value_or(LoggedOutcome::Interrupted);
  std::string part = std::string("as ") + LoggedValues::text(outcome) + " after " +
                     std::to_string(static_cast<long long>(s.kept->seconds)) + " seconds";
  if (outcome != LoggedOutcome::Interrupted && !s.kept->levelAfter)
    part += ", without the level after it";
  return "the ride was kept in " + log + " only in part, " + part + ": " + reason;
}

void keepFailure(RideLog::Shared& s, const std::string& reason) {
  s.givenUp = true;
  if (s.failure.empty())
    s.failure = notKept(s, reason);
}

// To the centimetre: the float's last bits are noise to anyone reading the log.
double loggedMeters(float meters) {
  return std::round(static_cast<double>(meters) * 100) / 100;
}

// What the panel shows of the ride, as the row keeps it.
void keepShown(LoggedRide& row, float elapsedSeconds, float meters, RidePhase phase) {
  row.seconds = elapsedSeconds;
  row.meters = loggedMeters(meters);
  row.phase = phase;
}

// Waits for another program's lock as long as any connection to the log would, but gives
// way as soon as the ride has a newer state to write: that one is tried instead, with a wait
// of its own, so the end of a ride never waits behind a write of the ride as it was.
// The pauses are counted and slept, never waited for on a clock's deadline: a clock set
// ahead (libfaketime) would move such a deadline years away.
Sqlite::WaitForLock givingWay(RideLog::Shared& s, const std::uint64_t& writing) {
  return [&s, &writing](int calls) {
    constexpr std::chrono::milliseconds Pause{10};
    if (calls * Pause >= std::chrono::milliseconds(RideLogSchema::BusyTimeoutMilliseconds))
      return false;
    {
      std::lock_guard lock(s.mutex);
      if (s.requested > writing)
        return false;
    }
    std::this_thread::sleep_for(Pause);
    return true;
  };
}

// The row as it stands and the measurements since the last write, in one transaction; the
// connection stays open for the run's later rides. Gives why it failed, with the log as it
// was before.
std::string write(std::unique_ptr<Sqlite::Database>& db, const std::string& path,
                  const Sqlite::WaitForLock& wait, LoggedRide& row,
                  const std::vector<HeartRateSample>& samples,
                  const std::vector<BikeSample>& bikeSamples) {
  try {
    if (!db)
      db = RideLogSchema::openForWriting(path, wait);
    row.id = RideStore::write(*db, row, samples, bikeSamples);
    return "";
  } catch (const RideLogError& error) {
    db.reset();
    return error.reason;
  } catch (const std::bad_alloc&) {
    db.reset();
    return "out of memory";
  } catch (const std::exception&) {
    db.reset();
    return "an unexpected failure";
  }
}

void work(const std::shared_ptr<RideLog::Shared>& shared) {
  RideLog::Shared& s = *shared;
  std::uint64_t target = 0; // the requests the write under way answers
  const Sqlite::WaitForLock wait = givingWay(s, target);
  std::unique_ptr<Sqlite::Database> db;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.closing || s.requested > s.written; });
    if (s.requested == s.written)
      break;
    target = s.requested;
    const std::uint64_t ride = s.ride;
    LoggedRide row = s.row;
    std::vector<HeartRateSample> samples;
    samples.swap(s.newSamples);
    std::vector<BikeSample> bikeSamples;
    bikeSamples.swap(s.newBikeSamples);
    if (!s.givenUp) {
      lock.unlock();
      const std::string failure = write(db, s.path, wait, row, samples, bikeSamples);
      lock.lock();
      if (s.ride != ride) {
        // A new ride began meanwhile: this one was given up, and told of, before.
      } else if (failure.empty()) {
        s.row.id = row.id;
        s.kept = std::move(row);
        s.unwritten.clear();
      } else {
        // Kept for the next write, in the ride's order.
        s.newSamples.insert(s.newSamples.begin(), samples.begin(), samples.end());
        s.newBikeSamples.insert(s.newBikeSamples.begin(), bikeSamples.begin(), bikeSamples.end());
        s.unwritten = failure;
      }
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

RideLog::Deadline waitDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(RideLog::WaitSeconds);
}

// Waits, with the lock held, until `ready` or the deadline; a log that does not answer in
// time is given up for this ride.
template <typename Ready>
bool waitFor(RideLog::Shared& s, std::unique_lock<std::mutex>& lock, RideLog::Deadline deadline,
             Ready ready) {
  if (BoundedWait::until(s.done, lock, BoundedWait::at(deadline), ready))
    return true;
  if (!s.givenUp)
    keepFailure(s, "it did not answer within " + std::to_string(RideLog::WaitSeconds) + " seconds");
  return false;
}
} // namespace

RideLog::RideLog(const std::string& path) : shared_(std::make_shared<Shared>()) {
  shared_->path = absolutePath(path);
}

// A run without a ride has no thread for the log.
void RideLog::startWorker() {
  if (!worker_.joinable())
    worker_ = std::thread(work, shared_);
}

RideLog::~RideLog() {
  if (!worker_.joinable())
    return;
  {
    std::unique_lock lock(shared_->mutex);
    if (dirty_)
      ++shared_->requested;
    shared_->closing = true;
    shared_->wake.notify_one();
    waitFor(*shared_, lock, waitDeadline(), [&] { return shared_->gone; });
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
  // Made before the lock: the worker never waits for it.
  LoggedRide row;
  row.slot = start.rider.slot;
  row.rider = TextForms::storedText(start.rider.storedName).text;
  row.level = start.rider.level;
  row.started = StartTime::isoText(start.local, start.local.utcOffsetMinutes);
  row.plannedMinutes = start.plan.minutes;
  row.phase = RidePhase::WarmUp;
  row.outcome = LoggedOutcome::Interrupted;
  lastUpdate_ = 0;
  lastSample_.reset();
  lastStepSeconds_ = 0;
  firstDistance_.reset();
  speedMetres_ = 0;
  lastPhase_ = RidePhase::WarmUp;
  startWorker();
  std::lock_guard lock(shared_->mutex);
  Shared& s = *shared_;
  // The ride before is over: what of it the log could not take stays as it is.
  if (!s.unwritten.empty() && s.failure.empty())
    s.failure = notKept(s, s.unwritten);
  s.row = std::move(row);
  ++s.ride;
  s.newSamples.clear();
  s.newBikeSamples.clear();
  s.kept.reset();
  s.unwritten.clear();
  s.riding = true;
  s.givenUp = false;
  request();
}

void RideLog::quarterStep(const RideStep& step) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->riding)
    return;
  keepShown(shared_->row, step.elapsedSeconds, step.meters, step.phase);
  dirty_ = true;
  if (step.bpm != 0 && (!lastSample_ || step.elapsedSeconds - *lastSample_ >= 1.0f)) {
    shared_->newSamples.push_back({step.elapsedSeconds, step.bpm});
    lastSample_ = step.elapsedSeconds;
  }
  keepBike(step);
  if (step.elapsedSeconds - lastUpdate_ >= UpdateEverySeconds || step.phase != lastPhase_) {
    lastUpdate_ = step.elapsedSeconds;
    lastPhase_ = step.phase;
    request();
  }
}

// The machine's own count of metres where it sends one, from its first in the ride (it may
// have counted before); else the measured speed over the time it was fresh.
void RideLog::keepBike(const RideStep& step) {
  const double seconds = step.elapsedSeconds - lastStepSeconds_;
  lastStepSeconds_ = step.elapsedSeconds;
  if (!step.cadenceRpm && !step.speedKmh && !step.powerWatts && !step.distanceMetres)
    return;
  LoggedRide& row = shared_->row;
  if (step.distanceMetres) {
    if (!firstDistance_)
      firstDistance_ = *step.distanceMetres;
    row.distanceMeasured = static_cast<double>(
        *step.distanceMetres >= *firstDistance_ ? *step.distanceMetres - *firstDistance_ : 0);
  } else if (step.speedKmh && !firstDistance_ && seconds > 0) {
    speedMetres_ += *step.speedKmh / 3.6 * seconds;
    row.distanceMeasured = std::round(speedMetres_ * 100) / 100;
  }
  if (!step.cadenceRpm && !step.speedKmh && !step.powerWatts)
    return;
  BikeSample sample{step.elapsedSeconds, std::nullopt, step.speedKmh, std::nullopt};
  if (step.cadenceRpm)
    sample.cadence = static_cast<int>(std::lround(*step.cadenceRpm));
  if (step.powerWatts)
    sample.power = *step.powerWatts;
  shared_->newBikeSamples.push_back(sample);
  dirty_ = true;
}

void RideLog::rideEnded(const RideOutcome& outcome) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->riding)
    return;
  keepShown(shared_->row, outcome.elapsedSeconds, outcome.meters, outcome.phaseReached);
  shared_->row.outcome =
      outcome.end == RideEnd::Completed ? LoggedOutcome::Completed : LoggedOutcome::Stopped;
  request();
}

void RideLog::rideRecorded(int levelAfter) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->riding)
    return;
  shared_->row.levelAfter = levelAfter;
  shared_->riding = false;
  request();
}

bool RideLog::flush(Deadline deadline) {
  {
    std::lock_guard lock(shared_->mutex);
    if (dirty_)
      request();
  }
  return waitForUpdates(deadline);
}

bool RideLog::waitForUpdates(Deadline deadline) {
  std::unique_lock lock(shared_->mutex);
  const std::uint64_t target = shared_->requested;
  return waitFor(*shared_, lock, deadline,
                 [&] { return shared_->written >= target || shared_->gone; });
}

std::string RideLog::failure() const {
  std::lock_guard lock(shared_->mutex);
  const Shared& s = *shared_;
  if (!s.failure.empty() || s.unwritten.empty())
    return s.failure;
  return notKept(s, s.unwritten);
}
} // namespace rideo
