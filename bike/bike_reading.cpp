/*
 * Turns three kinds of measurement into one common reading. Members an initializer doesn't name
 * keep their defaults, so figures a source lacks stay empty.
 */
#include "bike/bike_reading.h"

namespace rideo {

BikeReading bikeReading(const IndoorBikeData& data) {
  return {.speedKmh = data.speedKmh,
          .cadenceRpm = data.cadenceRpm,
          .powerWatts = data.powerWatts,
          .distanceMetres = data.distanceMetres,
          .heartRateBpm = data.heartRateBpm};
}

BikeReading bikeReading(const CyclingPowerMeasurement& measurement) {
  return {.powerWatts = measurement.powerWatts,
          .crank = measurement.crank,
          .crankFormat = PowerCrankFormat,
          .wheel = measurement.wheel,
          .wheelFormat = PowerWheelFormat};
}

BikeReading bikeReading(const CscMeasurement& measurement) {
  // The formats are set even when the counts are absent, so only the optionals tell whether there
  // are any.
  return {.crank = measurement.crank,
          .crankFormat = CscCrankFormat,
          .wheel = measurement.wheel,
          .wheelFormat = CscWheelFormat};
}
} // namespace rideo
