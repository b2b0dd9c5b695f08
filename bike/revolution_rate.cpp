/*
 * Derives a rate from the difference between two cumulative samples and keeps it with its arrival
 * time, so that it can expire. Stepping and reading must use the same clock.
 */
#include "bike/revolution_rate.h"
#include "bike/plausible_figures.h"

namespace rideo {

std::optional<double> rpmBetween(RevolutionData previous, RevolutionData current,
                                 RevolutionFormat format, double maximumRpm) {
  // Shifting a 32-bit one by 32 is undefined, hence the separate case. With 16 bits, going from
  // 65535 to 2 gives 3 revolutions.
  const std::uint32_t mask =
      format.counterBits >= 32 ? 0xffffffffu : (std::uint32_t{1} << format.counterBits) - 1;
  const std::uint32_t revolutions = (current.revolutions - previous.revolutions) & mask;
  const auto ticks = static_cast<std::uint16_t>(current.eventTime - previous.eventTime);
  if (ticks == 0 || revolutions == 0)
    return std::nullopt;
  // 3 revolutions in 2048 ticks at 1024 a second give 90 rpm.
  const double rpm = revolutions * 60.0 * format.ticksPerSecond / ticks;
  if (rpm > maximumRpm)
    return std::nullopt;
  return rpm;
}

RevolutionRate crankRevolutionRate(RevolutionFormat format) {
  return RevolutionRate{.format = format, .maximumRpm = MaximumCadenceRpm};
}

void stepRevolutionRate(RevolutionRate& rate, RevolutionData sample, Nanos arrival) {
  if (rate.latest == sample)
    return;
  const Nanos halfTurn = Nanos{0x10000} * NanosPerSecond / rate.format.ticksPerSecond / 2;
  if (rate.latest && rate.latestMoved && arrival - rate.latestSince < halfTurn)
    if (const auto rpm = rpmBetween(*rate.latest, sample, rate.format, rate.maximumRpm)) {
      rate.rpm = rpm;
      rate.rpmAt = arrival;
    }
  // Set before `latest` is replaced: false after the first sample, true from the second on.
  rate.latestMoved = rate.latest.has_value();
  rate.latest = sample;
  rate.latestSince = arrival;
}

std::optional<double> currentRpm(const RevolutionRate& rate, Nanos now) {
  if (!rate.rpm)
    return std::nullopt;
  return now - rate.rpmAt < RevolutionHoldFor ? *rate.rpm : 0.0;
}
} // namespace rideo
