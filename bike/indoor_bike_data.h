#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace rideo {

// One Indoor Bike Data notification (characteristic 0x2AD2 of the Fitness Machine service):
// the figures it carries, each absent when not sent or not plausible. A machine may split one
// measurement over several notifications, each carrying some of the fields; they are decoded
// one by one, and whoever reads them keeps each field's latest value with its own freshness.
struct IndoorBikeData {
  std::optional<double> speedKmh{};
  std::optional<double> cadenceRpm{};
  std::optional<std::uint32_t> distanceMetres{}; // since the machine's session began
  std::optional<std::int16_t> resistance{};      // the machine's own unitless level
  std::optional<std::int16_t> powerWatts{};
  std::optional<std::uint16_t> heartRateBpm{};
  friend bool operator==(const IndoorBikeData&, const IndoorBikeData&) = default;
};

// Nothing when the bytes are too short for the fields their flags announce.
std::optional<IndoorBikeData> decodeIndoorBikeData(std::span<const std::uint8_t> bytes);
} // namespace rideo
