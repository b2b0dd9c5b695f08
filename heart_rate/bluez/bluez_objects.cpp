/*
 * Picks an adapter, a device and a characteristic out of a map of objects keyed by path. The
 * functions keep no state and return a path, or an empty string when nothing fits. The map is
 * sorted, so equal candidates are settled by path order.
 */
#include "heart_rate/bluez/bluez_objects.h"
#include <algorithm>

namespace rideo {

namespace {
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool offersAny(const BluezObject& device, std::span<const char* const> services) {
  return std::any_of(device.uuids.begin(), device.uuids.end(), [&](const std::string& uuid) {
    return std::any_of(services.begin(), services.end(),
                       [&](const char* service) { return BluezChoice::sameUuid(uuid, service); });
  });
}

bool sameAddress(const std::string& a, const std::string& b) {
  return BluezChoice::sameUuid(a, b); // the same test: equal but for case
}

int rank(const BluezObject& device) {
  return device.connected ? 0 : device.paired ? 1 : 2;
}
} // namespace

namespace BluezChoice {
bool sameUuid(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

std::string device(const BluezObjects& objects, const SensorChoice& choice,
                   std::span<const char* const> services) {
  const std::string* best = nullptr;
  // One above the worst rank, so the first match is taken; the strict comparison then keeps the
  // earlier path on a tie.
  int bestRank = 3;
  for (const auto& [path, object] : objects) {
    if (!object.device)
      continue;
    if (choice.kind == SensorChoice::Kind::Address) {
      if (sameAddress(object.address, choice.address))
        return path;
    } else if (offersAny(object, services) && rank(object) < bestRank) {
      best = &path;
      bestRank = rank(object);
    }
  }
  return best ? *best : std::string{};
}

std::string reading(const BluezObjects& objects, const std::string& device,
                    std::span<const char* const> characteristics) {
  // The trailing slash keeps a device ending in 1 from claiming the objects of one ending in 12.
  const std::string under = device + "/";
  // The order of the wanted list outranks path order. Paths sharing the prefix are adjacent in the
  // map, so each scan ends at the first without it.
  for (const char* wanted : characteristics)
    for (auto at = objects.lower_bound(under); at != objects.end() && at->first.starts_with(under);
         ++at)
      if (at->second.characteristic && sameUuid(at->second.uuid, wanted))
        return at->first;
  return {};
}

std::string adapter(const BluezObjects& objects) {
  const std::string* any = nullptr;
  for (const auto& [path, object] : objects) {
    if (!object.adapter)
      continue;
    if (object.powered)
      return path;
    if (!any)
      any = &path;
  }
  return any ? *any : std::string{};
}
} // namespace BluezChoice
} // namespace rideo
