/*
 * Turns a phase name into its one-based place, matching exactly.
 */
#include "ride_log/logged_phase.h"

namespace LoggedPhase {
int reached(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == Names[i])
      return i + 1;
  return 0;
}
} // namespace LoggedPhase
