#pragma once
#include "heart_rate/bluez/bluez_client.h"
#include "heart_rate/sensor_feed.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace rideo;

// The BlueZ client on its own thread, as the program runs it.
struct ClientReader {
  explicit ClientReader(SensorChoices choices, int wheelMm = DefaultWheelMm)
      : feed(wheelMm), thread([this, choices] { BluezClient::run(choices, feed); }) {}
  ~ClientReader() { stop(); }
  ClientReader(const ClientReader&) = delete;
  ClientReader& operator=(const ClientReader&) = delete;

  // Stops the client; then why the sensor was not used.
  std::string stop(Sensor told = Sensor::Strap) {
    feed.stop();
    if (thread.joinable())
      thread.join();
    return feed.reason(told);
  }
  // What the ride sees at `now` once `count` measurements of the sensor came.
  FreshFigures figures(Sensor sensor, std::uint64_t count, Nanos now) {
    EXPECT_TRUE(feed.waitForArrivals(sensor, count, std::chrono::seconds(10)))
        << feed.arrivals(sensor) << " measurements";
    return feed.fresh(now);
  }
  // The pulse the ride sees at `now` once `count` beats came; 0 for none.
  std::int16_t beat(std::uint64_t count, Nanos now) {
    const auto pulse = figures(Sensor::Strap, count, now).pulseBpm;
    return pulse ? static_cast<std::int16_t>(pulse->value) : std::int16_t{0};
  }

  SensorFeed feed;
  std::thread thread;
};

inline SensorChoice automatic() {
  return {SensorChoice::Kind::Auto, {}};
}
inline SensorChoice byAddress(const std::string& address) {
  return {SensorChoice::Kind::Address, address};
}
inline SensorChoice off() {
  return {SensorChoice::Kind::Off, {}};
}
