#include "heart_rate/bluez/sensor_kinds.h"
#include "heart_rate/bluez/bluez_objects.h"

namespace rideo {

namespace {
constexpr const char* StrapServices[] = {HeartRateServiceUuid};
constexpr const char* StrapReadings[] = {HeartRateMeasurementUuid};
// Fitness Machine first: a machine's own speed, cadence and power; then a power meter's
// power and crank; then the counts of a speed and cadence sensor.
constexpr const char* BikeServices[] = {FitnessMachineServiceUuid, CyclingPowerServiceUuid,
                                        CyclingSpeedCadenceServiceUuid};
constexpr const char* BikeReadings[] = {IndoorBikeDataUuid, CyclingPowerMeasurementUuid,
                                        CscMeasurementUuid};

const SensorKind Strap{StrapServices, StrapReadings, "no heart-rate strap found",
                       "the device offers no heart-rate measurement",
                       "no heart-rate measurement came"};
const SensorKind Bike{BikeServices, BikeReadings, "no bike found",
                      "the device offers no Fitness Machine, Cycling Power or Cycling Speed "
                      "and Cadence data",
                      "no bike data came"};
} // namespace

const SensorKind& kindOf(Sensor sensor) {
  return sensor == Sensor::Strap ? Strap : Bike;
}
} // namespace rideo
