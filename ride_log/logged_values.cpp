/*
 * Turns phases and outcomes into the log's words and back through two tables, each used in both
 * directions.
 */
#include "ride_log/logged_values.h"

namespace rideo {

namespace LoggedValues {
namespace {
// Indexed by the enum's value, so the words must keep the enumerators' order; a new one also needs
// the loop bounds below raised.
constexpr const char* Phases[] = {"warm-up", "workout", "cool-down"};
constexpr const char* Outcomes[] = {"completed", "stopped", "interrupted"};
} // namespace

const char* text(RidePhase phase) {
  return Phases[static_cast<int>(phase)];
}

const char* text(LoggedOutcome outcome) {
  return Outcomes[static_cast<int>(outcome)];
}

std::optional<RidePhase> phaseOf(std::string_view text) {
  for (int i = 0; i < 3; ++i)
    if (text == Phases[i])
      return static_cast<RidePhase>(i);
  return std::nullopt;
}

std::optional<LoggedOutcome> outcomeOf(std::string_view text) {
  for (int i = 0; i < 3; ++i)
    if (text == Outcomes[i])
      return static_cast<LoggedOutcome>(i);
  return std::nullopt;
}
} // namespace LoggedValues
} // namespace rideo
