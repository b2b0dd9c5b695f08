#pragma once
#include "heart_rate/sensor_choice.h"
#include <map>
#include <span>
#include <string>
#include <vector>

namespace rideo {

// What the sensors' thread knows of BlueZ's objects, as plain data: the few properties of
// adapters, devices and GATT characteristics that choosing and reading a sensor needs.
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
inline constexpr const char* FitnessMachineServiceUuid = "00001826-0000-1000-8000-00805f9b34fb";
inline constexpr const char* IndoorBikeDataUuid = "00002ad2-0000-1000-8000-00805f9b34fb";
inline constexpr const char* CyclingPowerServiceUuid = "00001818-0000-1000-8000-00805f9b34fb";
inline constexpr const char* CyclingPowerMeasurementUuid = "00002a63-0000-1000-8000-00805f9b34fb";
inline constexpr const char* CyclingSpeedCadenceServiceUuid =
    "00001816-0000-1000-8000-00805f9b34fb";
inline constexpr const char* CscMeasurementUuid = "00002a5b-0000-1000-8000-00805f9b34fb";

namespace BluezChoice {
// The device to read: for an address only that one; for auto one offering any of `services`,
// connected first, then paired, then any. Empty for none.
std::string device(const BluezObjects& objects, const SensorChoice& choice,
                   std::span<const char* const> services);

// The first of `characteristics` that the device offers, by UUID; empty for none.
std::string reading(const BluezObjects& objects, const std::string& device,
                    std::span<const char* const> characteristics);

// An adapter that is on, else any adapter; empty for none.
std::string adapter(const BluezObjects& objects);

bool sameUuid(const std::string& a, const std::string& b);
} // namespace BluezChoice
} // namespace rideo
