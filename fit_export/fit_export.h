#pragma once
#include "ride_log/logged_ride.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rideo {

// The heart-rate samples of the ride with this id (none without a strap).
using HeartRateLookup = std::function<std::vector<HeartRateSample>(std::int64_t ride)>;
// The bike's measurements of the ride with this id (none without a bike).
using BikeLookup = std::function<std::vector<BikeSample>(std::int64_t ride)>;
// Told of each file as soon as it is in place, so a later failure cannot hide it.
using FitFileWritten = std::function<void(const std::filesystem::path&)>;

// Writes one FIT activity file per ride into `folder` (made when missing, and only when a
// file goes into it), named after the ride's local start and slot: 2026-12-24-183005-slot1.fit.
// A ride whose name an earlier ride of the same export took gets -2, -3 and so on before the
// .fit, in the rides' order. Each file replaces one of its name whole or not at all. A ride that
// cannot be dated or whose length makes no sense is left out with a line added to `notes`, and
// so are rides shorter than a minute (an Esc just after the start) unless `shortRides`: one line
// of `notes` counts them. Gives
// the paths written, in the rides' order; throws std::runtime_error with the path and the reason
// when the folder or a file cannot be written, leaving no partial file behind.
std::vector<std::filesystem::path> exportFit(const std::vector<LoggedRide>& rides,
                                             const HeartRateLookup& heartRate,
                                             const std::filesystem::path& folder,
                                             std::string& notes, const FitFileWritten& written = {},
                                             bool shortRides = false, const BikeLookup& bike = {});

// Below this many seconds a ride is no activity worth a file of its own.
constexpr double ShortestExportedSeconds = 60;
} // namespace rideo
