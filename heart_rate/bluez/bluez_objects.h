#pragma once
#include "heart_rate/strap_choice.h"
#include <map>
#include <string>
#include <vector>

// What the strap's thread knows of BlueZ's objects, as plain data: the few properties of
// adapters, devices and GATT characteristics that choosing and reading a strap needs.
struct BluezObject {
  bool adapter = false, device = false, characteristic = false;
  bool powered = false; // adapter
  std::string address;  // device
  std::vector<std::string> uuids;
  bool connected = false, paired = false, servicesResolved = false;
  std::string uuid; // characteristic
};
using BluezObjects = std::map<std::string, BluezObject>; // by object path

inline constexpr const char* HeartRateServiceUuid = "0000180d-0000-1000-8000-00805f9b34fb";
inline constexpr const char* HeartRateMeasurementUuid = "00002a37-0000-1000-8000-00805f9b34fb";

namespace BluezChoice {
// The device to read: for an address only that one; for auto one offering the heart-rate
// service, connected first, then paired, then any. Empty for none.
std::string strap(const BluezObjects& objects, const StrapChoice& choice);

// The heart-rate measurement among the device's characteristics, by its UUID; empty for none.
std::string measurement(const BluezObjects& objects, const std::string& device);

// An adapter that is on, else any adapter; empty for none.
std::string adapter(const BluezObjects& objects);

bool sameUuid(const std::string& a, const std::string& b);
} // namespace BluezChoice
