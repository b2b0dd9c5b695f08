#pragma once
#include "heart_rate/bluez/bluez_client.h"
#include "heart_rate/sensor_feed.h"
#include "tests/heart_rate/fake_bluez.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace rideo;

// What the fake BlueZ does in a second of the ride.
struct SensorSecond {
  std::vector<std::string> commands;
  bool measured = false; // the commands end with a measurement
};

// A sensor of the fake BlueZ played in step with a ride in virtual time: each ride second its
// script is played and its measurement waited for before the ride goes on, so what the ride
// sees is the same on every run.
struct ScriptedSensor {
  FakeBluez bluez;
  SensorFeed feed{DefaultWheelMm};
  std::thread client;
  Sensor sensor;
  std::function<SensorSecond(int second)> script;
  std::optional<Nanos> start; // the ride's first reading
  int played = -1;
  std::uint64_t measurements = 0;

  // `device`: the fake's line that makes the strap or the bike, connected.
  ScriptedSensor(Sensor which, const std::string& device,
                 std::function<SensorSecond(int second)> given)
      : sensor(which), script(std::move(given)) {
    bluez("adapter");
    bluez(device);
    const SensorChoice on{SensorChoice::Kind::Auto, {}}, off{SensorChoice::Kind::Off, {}};
    client = std::thread([this, on, off] {
      BluezClient::run(sensor == Sensor::Strap ? SensorChoices{on, off} : SensorChoices{off, on},
                       feed);
    });
    bluez("await StartNotify 1");
  }
  ~ScriptedSensor() {
    feed.stop();
    client.join();
  }
  ScriptedSensor(const ScriptedSensor&) = delete;
  ScriptedSensor& operator=(const ScriptedSensor&) = delete;

  // What the ride sees: the script up to this moment, then what is fresh.
  FreshFigures figures(Nanos now) {
    using namespace std::chrono_literals;
    if (!start)
      start = now;
    const auto second = static_cast<int>((now - *start) / NanosPerSecond);
    for (; played < second; ++played) {
      const SensorSecond next = script(played + 1);
      for (const std::string& command : next.commands)
        bluez(command);
      if (next.measured) {
        EXPECT_TRUE(feed.waitForArrivals(sensor, ++measurements, 10s)) << "second " << played + 1;
      }
    }
    return feed.fresh(now);
  }
};
