/*
 * Turns option and environment text into sensor and wheel settings. An option that is given
 * decides alone, even when malformed; the environment counts only without one, and an empty
 * variable is taken as unset. On bad text the setting carries the name of its source: a sensor is
 * then left without a choice, while the wheel keeps the default size.
 */
#include "heart_rate/sensor_choice.h"

namespace rideo {

namespace {
bool hexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char capital(char c) {
  return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Names {
  const char* option;
  const char* environment;
};
Names namesOf(Sensor sensor) {
  return sensor == Sensor::Strap ? Names{"--heart-rate", "RIDEOMETRICS_HEART_RATE"}
                                 : Names{"--bike", "RIDEOMETRICS_BIKE"};
}
} // namespace

std::optional<SensorChoice> parseSensorChoice(std::string_view text) {
  if (text == "off")
    return SensorChoice{SensorChoice::Kind::Off, {}};
  if (text == "auto")
    return SensorChoice{SensorChoice::Kind::Auto, {}};
  // Six pairs of digits and five colons: 6 * 2 + 5 = 17, with the colons at 2, 5, 8, 11 and 14.
  constexpr std::size_t Length = 17;
  if (text.size() != Length)
    return std::nullopt;
  SensorChoice choice{SensorChoice::Kind::Address, {}};
  for (std::size_t i = 0; i < Length; ++i) {
    const bool colon = i % 3 == 2;
    if (colon ? text[i] != ':' : !hexDigit(text[i]))
      return std::nullopt;
    // An address typed in either case ends up as the same text.
    choice.address += capital(text[i]);
  }
  return choice;
}

SensorSetting sensorSetting(Sensor sensor, const char* environment,
                            std::optional<std::string_view> option) {
  const Names names = namesOf(sensor);
  // An empty option still counts as given, and fails to parse.
  if (option) {
    if (auto choice = parseSensorChoice(*option))
      return {choice, {}};
    return {std::nullopt, names.option};
  }
  if (!environment || !*environment)
    return {SensorChoice{}, {}};
  if (auto choice = parseSensorChoice(environment))
    return {choice, {}};
  return {std::nullopt, names.environment};
}

std::optional<int> parseWheelMm(std::string_view text) {
  // Four digits at most keep the sum below 10000, so it cannot overflow; leading zeros count
  // towards the four.
  if (text.empty() || text.size() > 4)
    return std::nullopt;
  int mm = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    mm = mm * 10 + (c - '0');
  }
  if (mm < MinimumWheelMm || mm > MaximumWheelMm)
    return std::nullopt;
  return mm;
}

WheelSetting wheelSetting(const char* environment, std::optional<std::string_view> option) {
  if (option) {
    if (const auto mm = parseWheelMm(*option))
      return {*mm, {}};
    return {DefaultWheelMm, "--wheel-mm"};
  }
  if (!environment || !*environment)
    return {DefaultWheelMm, {}};
  if (const auto mm = parseWheelMm(environment))
    return {*mm, {}};
  return {DefaultWheelMm, "RIDEOMETRICS_WHEEL_MM"};
}
} // namespace rideo
