#pragma once
#include "heart_rate/sensor_choice.h"
#include <span>

namespace rideo {

// What the client looks for of a sensor, and what it says when it finds none.
struct SensorKind {
  std::span<const char* const> services; // what auto takes a device for, and discovers
  std::span<const char* const> readings; // the characteristics it is read through, best first
  const char* noneFound;                 // no device of the services is known
  const char* noReading;                 // the device offers none of the characteristics
  const char* silent;                    // notifications started and nothing came yet
};

const SensorKind& kindOf(Sensor sensor);
} // namespace rideo
