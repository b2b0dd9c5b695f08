#pragma once
#include "ride_log/logged_ride.h"
#include <string>
#include <vector>

enum class HistoryForm { Table, Json, Csv };

// The rides in the order given: a table for a person, or, keyed by the log's column names, a
// JSON array of objects or CSV with a header row. Only safe characters reach the output.
std::string rideHistory(const std::vector<LoggedRide>& rides, HistoryForm form);
