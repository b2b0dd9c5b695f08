#pragma once
#include "console/backend/time_types.h"
#include "heart_rate/fresh_figures.h"
#include "heart_rate/sensor_choice.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rideo {

class SensorFeed;

// What the rider asked of the sensors.
struct SensorSettings {
  SensorSetting strap, bike;
  WheelSetting wheel;
};

// The heart-rate strap and the bike, read in the background for as long as the handle lives.
class Sensors {
public:
  struct Running;
  explicit Sensors(std::unique_ptr<Running> running);
  ~Sensors(); // stops the sensors: their thread undoes what it started on the bus
  Sensors(const Sensors&) = delete;
  Sensors& operator=(const Sensors&) = delete;

  // The ride's thread, once a quarter-step: what was measured less than 3 s ago.
  FreshFigures fresh(Nanos now);

  // Stops the sensors, waiting 3 s at most for their thread. Then, the lines to show after
  // the program: for a setting that was no choice, and for a sensor asked for that never
  // measured.
  void stop();
  std::vector<std::string> lateMessages();

private:
  std::shared_ptr<Running> running_;
};

using BluezClientRun = std::function<void(const SensorChoices&, SensorFeed&)>;

// Returns at once; the bus is looked at on the sensors' own thread.
std::unique_ptr<Sensors> startSensors(const SensorSettings& settings);

// The same with the BlueZ client given, for tests that link it rather than load it.
std::unique_ptr<Sensors> startSensorsWith(const SensorSettings& settings, BluezClientRun client);
} // namespace rideo
