#pragma once
#include <cstdint>

namespace rideo {

// The message, field and value numbers of the FIT profile that an activity file of ours
// uses. Times are seconds since 1989-12-31 00:00:00 UTC; durations are in milliseconds.
namespace FitProfile {
constexpr std::int64_t UnixToFitSeconds = 631065600;
// Below this a date_time counts from a device's start, not from the epoch.
constexpr std::uint32_t FirstDate = 0x10000000;

namespace Message {
constexpr std::uint16_t FileId = 0, Lap = 19, Record = 20, Event = 21, Session = 18, Activity = 34,
                        DeviceInfo = 23, FileCreator = 49;
}

// Fields every message may carry.
constexpr std::uint8_t Timestamp = 253, MessageIndex = 254;

namespace FileId {
constexpr std::uint8_t Type = 0, Manufacturer = 1, Product = 2, TimeCreated = 4, ProductName = 8;
constexpr std::uint32_t TypeActivity = 4, ManufacturerDevelopment = 255;
} // namespace FileId

namespace FileCreator {
constexpr std::uint8_t SoftwareVersion = 0;
}

namespace DeviceInfo {
constexpr std::uint8_t DeviceIndex = 0, Manufacturer = 2, Product = 4, SoftwareVersion = 5,
                       SourceType = 25, ProductName = 27;
// Device index 0 is the device that made the file; a source of 5 is the device itself.
constexpr std::uint32_t Creator = 0, SourceLocal = 5;
} // namespace DeviceInfo

namespace Event {
constexpr std::uint8_t Event = 0, EventType = 1;
constexpr std::uint32_t Timer = 0, Session = 8, Lap = 9, Activity = 26;
constexpr std::uint32_t Start = 0, Stop = 1, StopAll = 4;
} // namespace Event

namespace Record {
constexpr std::uint8_t HeartRate = 3, Cadence = 4, Distance = 5, Speed = 6, Power = 7,
                       EnhancedSpeed = 73;
}

namespace Lap {
constexpr std::uint8_t Event = 0, EventType = 1, StartTime = 2, TotalElapsedTime = 7,
                       TotalTimerTime = 8, TotalDistance = 9, AvgSpeed = 13, MaxSpeed = 14,
                       AvgHeartRate = 15, MaxHeartRate = 16, AvgCadence = 17, MaxCadence = 18,
                       AvgPower = 19, MaxPower = 20, LapTrigger = 24, Sport = 25, SubSport = 39;
constexpr std::uint32_t TriggerTime = 1, TriggerSessionEnd = 7;
} // namespace Lap

namespace Session {
constexpr std::uint8_t Event = 0, EventType = 1, StartTime = 2, Sport = 5, SubSport = 6,
                       TotalElapsedTime = 7, TotalTimerTime = 8, TotalDistance = 9, AvgSpeed = 14,
                       MaxSpeed = 15, AvgHeartRate = 16, MaxHeartRate = 17, AvgCadence = 18,
                       MaxCadence = 19, AvgPower = 20, MaxPower = 21, FirstLapIndex = 25,
                       NumLaps = 26, Trigger = 28;
constexpr std::uint32_t TriggerActivityEnd = 0;
} // namespace Session

namespace Activity {
constexpr std::uint8_t TotalTimerTime = 0, NumSessions = 1, Type = 2, Event = 3, EventType = 4,
                       LocalTimestamp = 5;
constexpr std::uint32_t TypeManual = 0;
} // namespace Activity

constexpr std::uint32_t SportCycling = 2, SubSportIndoorCycling = 6;
} // namespace FitProfile
} // namespace rideo
