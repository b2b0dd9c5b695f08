#pragma once
#include "bike/bike_reading.h"
#include "bike/revolution_rate.h"
#include "console/backend/time_types.h"
#include "heart_rate/fresh_figures.h"
#include "heart_rate/sensor_choice.h"
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace rideo {

// What the sensors' thread hands the ride: the latest of each figure the strap and the bike
// measured and, for after the program, why a sensor was not used. Arrivals are counted rather
// than timed on that thread, because the program's clock (virtual in tests) may be read only
// on the ride's thread: the first `fresh` call that sees an arrival takes its own `now` as the
// arrival's time. Cadence and speed from revolution counts are figured there too, on that
// clock, from the counts the ride saw.
class SensorFeed {
public:
  static constexpr Nanos FreshFor = 3 * NanosPerSecond;

  explicit SensorFeed(int wheelMm); // within MinimumWheelMm to MaximumWheelMm
  ~SensorFeed();
  SensorFeed(const SensorFeed&) = delete;
  SensorFeed& operator=(const SensorFeed&) = delete;

  // The sensors' thread.
  void pulse(std::uint16_t bpm); // the strap's
  void bike(const BikeReading& reading);
  void notUsed(Sensor sensor, std::string why); // replaces an earlier reason; cleared by a
                                                // measurement
  int stopDescriptor() const { return stop_; }  // readable once the program wants them gone

  // The ride's thread: what arrived less than FreshFor ago. The strap's pulse wins over the
  // bike's. Cadence and speed from counts are 0 once no revolution came for RevolutionHoldFor
  // while the counts go on arriving.
  FreshFigures fresh(Nanos now);

  // The program's thread.
  void stop();
  bool measured(Sensor sensor);
  std::uint64_t arrivals(Sensor sensor); // measurements taken so far
  // Until `count` measurements of the sensor were taken, `limit` at most; whether they were.
  bool waitForArrivals(Sensor sensor, std::uint64_t count, std::chrono::milliseconds limit);
  std::string reason(Sensor sensor); // why no measurement ever came, when known

private:
  enum Channel { StrapPulse, BikePulse, Speed, Cadence, Power, Distance, Crank, Wheel, Channels };
  struct Latest {
    std::uint64_t arrivals = 0;
    double value = 0;
    RevolutionData revolutions{}; // Crank and Wheel
    RevolutionFormat format{};
    Nanos hostArrival = 0; // the machine's clock, to spot a figure that waited unseen
  };
  struct Seen {
    std::uint64_t arrivals = 0;
    Nanos at = 0;
    double value = 0;
  };
  void take(Channel channel, double value, Nanos host);
  void take(Channel channel, RevolutionData revolutions, RevolutionFormat format, Nanos host);
  // The ride's view of a channel at `now`: nothing when stale.
  std::optional<FreshFigure> look(Channel channel, Nanos now, Nanos host);
  std::optional<FreshFigure> lookRevolutions(Channel channel, RevolutionRate& rate, Nanos now,
                                             Nanos host);
  static std::size_t index(Sensor sensor) { return sensor == Sensor::Strap ? 0 : 1; }

  std::mutex mutex_;
  std::condition_variable arrival_;
  std::array<Latest, Channels> latest_{};
  std::array<std::uint64_t, 2> arrivals_{}; // by sensor
  std::array<std::string, 2> why_;
  int stop_ = -1;
  const int wheelMm_;

  // The ride's view.
  std::array<Seen, Channels> seen_{};
  RevolutionRate crankRate_, wheelRate_;
};
} // namespace rideo
