#pragma once
#include "bike/wheel_speed.h"
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// The two sensors the program reads over Bluetooth.
enum class Sensor { Strap, Bike };

// Which device the rider asked for, for the strap or the bike.
struct SensorChoice {
  enum class Kind { Off, Auto, Address };
  Kind kind = Kind::Auto;
  std::string address; // AA:BB:CC:DD:EE:FF in capitals, for Kind::Address
};

// What the BlueZ client is to read.
struct SensorChoices {
  SensorChoice strap, bike;
};

// "off", "auto" or a device address of six two-digit hexadecimal groups split by colons;
// nothing for any other text.
std::optional<SensorChoice> parseSensorChoice(std::string_view text);

// The command line's value wins over the environment's; neither given is auto. A value that is
// no choice comes back as nothing, with `bad` naming where it came from (--heart-rate or
// RIDEOMETRICS_HEART_RATE for the strap, --bike or RIDEOMETRICS_BIKE for the bike).
struct SensorSetting {
  std::optional<SensorChoice> choice;
  std::string bad; // empty when taken
};
SensorSetting sensorSetting(Sensor sensor, const char* environment,
                            std::optional<std::string_view> option);

// The wheel's circumference in millimetres, for speed from wheel revolutions: whole digits
// from MinimumWheelMm to MaximumWheelMm; nothing for any other text.
std::optional<int> parseWheelMm(std::string_view text);

// As for the devices, --wheel-mm wins over RIDEOMETRICS_WHEEL_MM; a value that is no length
// leaves the default, with `bad` naming where it came from.
struct WheelSetting {
  int mm = DefaultWheelMm;
  std::string bad; // empty when taken
};
WheelSetting wheelSetting(const char* environment, std::optional<std::string_view> option);
} // namespace rideo
