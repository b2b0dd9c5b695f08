/*
 * Picks a rider's rides out of the log and makes the rider's name printable, with nothing kept
 * between calls.
 */
#include "progress/progress_rider.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"

namespace rideo {

namespace {
// Slot 0 stands for any of slots 1 to 7. The result points into `rides`, so it is good only while
// that vector stays unchanged.
const LoggedRide* latest(const std::vector<LoggedRide>& rides, int slot) {
  const LoggedRide* found = nullptr;
  for (const LoggedRide& ride : rides)
    if ((slot == 0 ? isRiderSlot(ride.slot) : ride.slot == slot) && (!found || ride.id > found->id))
      found = &ride;
  return found;
}
} // namespace

namespace ProgressRider {
int lastRidden(const std::vector<LoggedRide>& rides) {
  const LoggedRide* ride = latest(rides, 0);
  return ride ? ride->slot : 0;
}

std::vector<LoggedRide> ridesOf(const std::vector<LoggedRide>& rides, int slot) {
  std::vector<LoggedRide> kept;
  for (const LoggedRide& ride : rides)
    if (ride.slot == slot)
      kept.push_back(ride);
  return kept;
}

std::string loggedName(const std::vector<LoggedRide>& rides, int slot) {
  const LoggedRide* ride = latest(rides, slot);
  if (!ride)
    return {};
  // Codes below 32 also become '?', and the padding goes: "ANNA   " gives "ANNA", all blanks an
  // empty name.
  std::string name;
  for (char32_t c : Utf8::decode(ride->rider)) {
    const auto code = Cp437::fromUnicode(c);
    name += static_cast<char>(code && *code >= 32 ? *code : '?');
  }
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  return name;
}
} // namespace ProgressRider
} // namespace rideo
