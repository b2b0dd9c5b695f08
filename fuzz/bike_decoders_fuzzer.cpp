#include "bike/csc_measurement.h"
#include "bike/cycling_power_measurement.h"
#include "bike/indoor_bike_data.h"
#include "bike/plausible_figures.h"
#include "bike/revolution_rate.h"
#include "bike/wheel_speed.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

using namespace rideo;

namespace {
void checkFigure(std::optional<double> figure, double maximum) {
  if (figure && !(std::isfinite(*figure) && *figure >= 0 && *figure <= maximum))
    std::abort();
}

void checkPower(std::optional<std::int16_t> watts) {
  if (watts && (*watts < 0 || *watts > MaximumPowerWatts))
    std::abort();
}

// The decoders' own checks, on any bytes as each characteristic's value.
void decodeEach(std::span<const std::uint8_t> bytes) {
  if (const auto data = decodeIndoorBikeData(bytes)) {
    checkFigure(data->speedKmh, MaximumSpeedKmh);
    checkFigure(data->cadenceRpm, MaximumCadenceRpm);
    checkPower(data->powerWatts);
    if (data->heartRateBpm == 0)
      std::abort();
  }
  if (const auto measurement = decodeCyclingPowerMeasurement(bytes))
    checkPower(measurement->powerWatts);
  decodeCscMeasurement(bytes);
}

// One sensor's wheel and crank, read as the rider sees them.
struct Sensor {
  RevolutionRate wheel, crank;
};

void take(Sensor& sensor, const std::optional<RevolutionData>& wheel,
          const std::optional<RevolutionData>& crank, Nanos at) {
  if (wheel)
    stepRevolutionRate(sensor.wheel, *wheel, at);
  if (crank)
    stepRevolutionRate(sensor.crank, *crank, at);
  const auto wheelRpm = currentRpm(sensor.wheel, at);
  checkFigure(wheelRpm, sensor.wheel.maximumRpm);
  if (wheelRpm && wheelSpeedKmh(*wheelRpm, DefaultWheelMm) > MaximumSpeedKmh + 1e-9)
    std::abort();
  checkFigure(currentRpm(sensor.crank, at), MaximumCadenceRpm);
}
} // namespace

// The whole input as one value of each characteristic, then as a series of notifications:
// each a byte of tenths of a second since the one before, a byte of length, that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  decodeEach(bytes);

  Sensor csc{wheelRevolutionRate(CscWheelFormat, DefaultWheelMm),
             crankRevolutionRate(CscCrankFormat)};
  Sensor power{wheelRevolutionRate(PowerWheelFormat, DefaultWheelMm),
               crankRevolutionRate(PowerCrankFormat)};
  Nanos at = 0;
  for (std::size_t next = 0; next + 2 <= bytes.size();) {
    at += bytes[next] * NanosPerSecond / 10;
    const std::size_t length = std::min<std::size_t>(bytes[next + 1], bytes.size() - next - 2);
    const auto value = bytes.subspan(next + 2, length);
    next += 2 + length;
    decodeEach(value);
    if (const auto measurement = decodeCscMeasurement(value))
      take(csc, measurement->wheel, measurement->crank, at);
    if (const auto measurement = decodeCyclingPowerMeasurement(value))
      take(power, measurement->wheel, measurement->crank, at);
  }
  return 0;
}
