/*
 * Passes strap and bike measurements from the thread that receives them to the ride's thread,
 * under one mutex. Incoming readings land in one slot per channel, which keeps the newest value
 * and counts arrivals; an older value nobody looked at is overwritten. On the ride's side, fresh
 * compares those counts with the ones it saw last, stamps new arrivals with the ride's clock and
 * drops stale figures. Revolution counts are turned into a rate on the way. An eventfd carries the
 * request to stop in the other direction.
 */
#include "heart_rate/sensor_feed.h"
#include "bike/wheel_speed.h"
#include "console/system/bounded_wait.h"
#include "heart_rate/heart_rate_measurement.h"
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace rideo {

namespace {
// The machine's clock, which any thread may read; the ride's own clock may be virtual.
Nanos machineNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool sameFormat(RevolutionFormat a, RevolutionFormat b) {
  return a.counterBits == b.counterBits && a.ticksPerSecond == b.ticksPerSecond;
}
} // namespace

SensorFeed::SensorFeed(int wheelMm)
    : stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), wheelMm_(wheelMm),
      crankRate_(crankRevolutionRate(CscCrankFormat)),
      wheelRate_(wheelRevolutionRate(CscWheelFormat, wheelMm)) {
  if (stop_ < 0)
    throw std::system_error(errno, std::generic_category(), "eventfd");
}

SensorFeed::~SensorFeed() {
  ::close(stop_);
}

// Both overloads need mutex_ held by the caller. The count goes up even for an unchanged value, so
// a steady pulse of 120 still renews its freshness.
void SensorFeed::take(Channel channel, double value, Nanos host) {
  Latest& latest = latest_[channel];
  ++latest.arrivals;
  latest.value = value;
  latest.hostArrival = host;
}

void SensorFeed::take(Channel channel, RevolutionData revolutions, RevolutionFormat format,
                      Nanos host) {
  Latest& latest = latest_[channel];
  ++latest.arrivals;
  latest.revolutions = revolutions;
  latest.format = format;
  latest.hostArrival = host;
}

void SensorFeed::pulse(std::uint16_t bpm) {
  // 32767 is taken, 32768 is not. A dropped pulse neither counts as an arrival nor clears the
  // reason.
  if (bpm == 0 || bpm > INT16_MAX)
    return;
  const Nanos host = machineNow();
  std::lock_guard lock(mutex_);
  take(StrapPulse, bpm, host);
  ++arrivals_[index(Sensor::Strap)];
  why_[index(Sensor::Strap)].clear();
  arrival_.notify_all();
}

// All figures of one reading share one machine time. The bike's count goes up once per reading,
// however many figures it held; a reading that held none leaves count and reason alone.
void SensorFeed::bike(const BikeReading& reading) {
  const Nanos host = machineNow();
  std::lock_guard lock(mutex_);
  bool measured = false;
  const auto figure = [&](Channel channel, const auto& value) {
    if (value) {
      take(channel, static_cast<double>(*value), host);
      measured = true;
    }
  };
  figure(Speed, reading.speedKmh);
  figure(Cadence, reading.cadenceRpm);
  figure(Power, reading.powerWatts);
  figure(Distance, reading.distanceMetres);
  // A pulse out of range is skipped, so a reading with nothing else in it is no measurement.
  if (reading.heartRateBpm && *reading.heartRateBpm >= LowestPulse &&
      *reading.heartRateBpm <= HighestPulse)
    figure(BikePulse, reading.heartRateBpm);
  if (reading.crank) {
    take(Crank, *reading.crank, reading.crankFormat, host);
    measured = true;
  }
  if (reading.wheel) {
    take(Wheel, *reading.wheel, reading.wheelFormat, host);
    measured = true;
  }
  if (!measured)
    return;
  ++arrivals_[index(Sensor::Bike)];
  why_[index(Sensor::Bike)].clear();
  arrival_.notify_all();
}

void SensorFeed::notUsed(Sensor sensor, std::string why) {
  std::lock_guard lock(mutex_);
  // Once the sensor has measured, a later failure is not kept as a reason.
  if (arrivals_[index(sensor)] == 0)
    why_[index(sensor)] = std::move(why);
}

std::optional<FreshFigure> SensorFeed::look(Channel channel, Nanos now, Nanos host) {
  const Latest& latest = latest_[channel];
  Seen& seen = seen_[channel];
  if (latest.arrivals == 0)
    return std::nullopt;
  // The time of first sight stays until the next arrival: with FreshFor at 3 s, a figure first
  // seen at 10 s is gone at 13 s.
  if (latest.arrivals != seen.arrivals)
    seen = {latest.arrivals, now, latest.value};
  // A figure that lay unseen (between rides) is as old as the machine says.
  if (host - latest.hostArrival >= FreshFor || now - seen.at >= FreshFor)
    return std::nullopt;
  return FreshFigure{seen.value, seen.at};
}

std::optional<FreshFigure> SensorFeed::lookRevolutions(Channel channel, RevolutionRate& rate,
                                                       Nanos now, Nanos host) {
  const Latest& latest = latest_[channel];
  // This test must come before look, which marks the arrival as seen; after it, new counts would
  // never reach the rate. Of several arrivals between two calls, only the last is stepped.
  if (latest.arrivals != seen_[channel].arrivals) {
    // Counts of another width or tick rate cannot be compared with earlier ones, so the rate
    // starts afresh.
    if (!sameFormat(rate.format, latest.format))
      rate = channel == Crank ? crankRevolutionRate(latest.format)
                              : wheelRevolutionRate(latest.format, wheelMm_);
    stepRevolutionRate(rate, latest.revolutions, now);
  }
  auto counted = look(channel, now, host);
  if (!counted)
    return std::nullopt;
  const auto rpm = currentRpm(rate, now);
  if (!rpm)
    return std::nullopt;
  // Revolution channels store no value of their own, so look gave 0 here; only its time is kept.
  counted->value = channel == Crank ? *rpm : wheelSpeedKmh(*rpm, wheelMm_);
  return counted;
}

FreshFigures SensorFeed::fresh(Nanos now) {
  const Nanos host = machineNow();
  std::lock_guard lock(mutex_);
  // Every channel is looked at, so that each sees its arrivals as they come.
  const auto strapPulse = look(StrapPulse, now, host);
  const auto bikePulse = look(BikePulse, now, host);
  const auto cadence = look(Cadence, now, host);
  const auto crank = lookRevolutions(Crank, crankRate_, now, host);
  const auto speed = look(Speed, now, host);
  const auto wheel = lookRevolutions(Wheel, wheelRate_, now, host);
  FreshFigures figures;
  figures.pulseBpm = strapPulse ? strapPulse : bikePulse;
  // A figure the bike sends itself wins over one from counts, each on its own: cadence may be the
  // bike's while speed comes from the wheel.
  figures.cadenceRpm = cadence ? cadence : crank;
  figures.speedKmh = speed ? speed : wheel;
  figures.powerWatts = look(Power, now, host);
  figures.distanceMetres = look(Distance, now, host);
  return figures;
}

void SensorFeed::stop() {
  // The write adds one to the eventfd's counter and the descriptor stays readable until that is
  // read, so a thread that polls only later still notices.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
}

bool SensorFeed::measured(Sensor sensor) {
  return arrivals(sensor) > 0;
}

std::uint64_t SensorFeed::arrivals(Sensor sensor) {
  std::lock_guard lock(mutex_);
  return arrivals_[index(sensor)];
}

// The count is a total since construction: to wait for one more measurement, pass arrivals plus
// one.
bool SensorFeed::waitForArrivals(Sensor sensor, std::uint64_t count,
                                 std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return BoundedWait::until(arrival_, lock, BoundedWait::after(limit),
                            [&] { return arrivals_[index(sensor)] >= count; });
}

std::string SensorFeed::reason(Sensor sensor) {
  std::lock_guard lock(mutex_);
  return why_[index(sensor)];
}
} // namespace rideo
