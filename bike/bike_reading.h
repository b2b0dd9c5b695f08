#pragma once
#include "bike/csc_measurement.h"
#include "bike/cycling_power_measurement.h"
#include "bike/indoor_bike_data.h"
#include "bike/revolution_data.h"
#include <cstdint>
#include <optional>

namespace rideo {

// What one notification of the bike says, whichever of its services sent it: the figures it
// measured itself and the revolution counts to figure the others from.
struct BikeReading {
  std::optional<double> speedKmh{};
  std::optional<double> cadenceRpm{};
  std::optional<std::int16_t> powerWatts{};
  std::optional<std::uint32_t> distanceMetres{};
  std::optional<std::uint16_t> heartRateBpm{};
  std::optional<RevolutionData> crank{};
  RevolutionFormat crankFormat{};
  std::optional<RevolutionData> wheel{};
  RevolutionFormat wheelFormat{};
};

BikeReading bikeReading(const IndoorBikeData& data);
BikeReading bikeReading(const CyclingPowerMeasurement& measurement);
BikeReading bikeReading(const CscMeasurement& measurement);
} // namespace rideo
