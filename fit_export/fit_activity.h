#pragma once
#include "fit_export/fit_message.h"
#include "ride_log/logged_ride.h"
#include "ride_log/start_time.h"
#include <vector>

namespace rideo {

// The messages of a FIT activity file for one logged ride that started at `start`: what
// the ride measured (time, and heart rate and the bike's figures where a sample is), nothing
// it did not.
std::vector<FitMessage> fitActivity(const LoggedRide& ride, const LoggedStart& start,
                                    const std::vector<HeartRateSample>& heartRate,
                                    const std::vector<BikeSample>& bike = {});
} // namespace rideo
