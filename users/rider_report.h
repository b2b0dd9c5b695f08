#pragma once
#include "users/rider_standing.h"
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

enum class ReportFormat { Table, Json, Csv };

// The riders' standings by `today` (MM-DD-YYYY): a table for a person, a JSON array of
// objects, or CSV with a header row; JSON and CSV share one set of fields.
std::string riderReport(const std::vector<RiderStanding>& riders, ReportFormat format,
                        std::string_view today);
} // namespace rideo
