/*
 * Turns one logged ride into the list of FIT messages for an activity file. The samples are first
 * gathered into maps keyed by whole second of the ride, and those maps then feed the records, the
 * laps and the session, so all three rest on the same filtered figures. fitActivity() sets the
 * order: file and device details, timer start, one record a second, timer stop, laps, session,
 * activity. A figure that was not measured gets no field at all, rather than a zero.
 */
#include "fit_export/fit_activity.h"
#include "fit_export/fit_profile.h"
#include "fit_export/ride_laps.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace rideo {

namespace {
namespace P = FitProfile;
using T = FitBaseType;

// Our number for the product under the development manufacturer.
constexpr std::uint32_t ProductNumber = 1;
constexpr const char* ProductName = "RIDEOMETRICS";
#ifndef RIDEO_SOFTWARE_VERSION
#error "RIDEO_SOFTWARE_VERSION comes from the build's project version (major * 100 + minor)"
#endif

// Rounds to the nearest millisecond and does not cut: 12.3456 s gives 12346.
std::uint32_t milliseconds(double seconds) {
  return static_cast<std::uint32_t>(std::llround(seconds * 1000));
}

// Heart rate a second: the last sample that fell in each whole second of the ride.
std::map<std::uint32_t, std::uint32_t> beatsBySecond(const std::vector<HeartRateSample>& samples,
                                                     double seconds) {
  std::map<std::uint32_t, std::uint32_t> bySecond;
  for (const HeartRateSample& sample : samples) {
    // What the field can carry (255 is its "no value"; 0 no pulse): the program logs only
    // plausible rates, but another tool may have written any value into the log.
    if (!(sample.second >= 0 && sample.second <= seconds) || sample.bpm < 1 || sample.bpm > 254)
      continue;
    // Samples later in the list overwrite earlier ones of the same second: with 7.2 and then 7.9,
    // key 7 holds the rate from 7.9. A sample at the very end of a 60.0 s ride gets key 60.
    bySecond[static_cast<std::uint32_t>(std::floor(sample.second))] =
        static_cast<std::uint32_t>(sample.bpm);
  }
  return bySecond;
}

// Average and maximum of the records' heart rate in seconds [from, to).
void addHeartRate(FitMessage& message, std::uint8_t avgField, std::uint8_t maxField,
                  const std::map<std::uint32_t, std::uint32_t>& bySecond, std::uint32_t from,
                  std::uint32_t to) {
  std::uint64_t sum = 0, count = 0;
  std::uint32_t most = 0;
  // The range is half open, so a second on the border of two laps counts in the later one only.
  for (auto it = bySecond.lower_bound(from); it != bySecond.end() && it->first < to; ++it) {
    sum += it->second;
    ++count;
    most = std::max(most, it->second);
  }
  // Without a sample in the range both fields are left out, since an average of none would divide
  // by zero.
  if (count == 0)
    return;
  // Adding half the count rounds to the nearest whole, halves upward: 150 and 151 sum to 301, and
  // (301 + 1) / 2 gives 151.
  const auto average = static_cast<std::uint32_t>((sum + count / 2) / count);
  message.fields.push_back({avgField, T::Uint8, average, {}});
  message.fields.push_back({maxField, T::Uint8, most, {}});
}
// The bike's figures of one second of the ride, each the last of the second, and the metres
// its measured speed covered in that second.
struct BikeSecond {
  std::optional<std::uint32_t> cadence, power, speed; // rpm, W, mm/s
  double metres = 0;
};

// What the fields can carry (the highest value of each is its "no value"): the program logs
// only plausible figures, but another tool may have written anything into the log.
std::map<std::uint32_t, BikeSecond> bikeBySecond(const std::vector<BikeSample>& samples,
                                                 double seconds) {
  // A step lasts half a second; a speed counts until the next step, no longer.
  constexpr double Step = 0.5;
  std::map<std::uint32_t, BikeSecond> bySecond;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const BikeSample& sample = samples[i];
    // The negated form also drops a sample whose time is NaN, which would otherwise reach the cast
    // to an integer below.
    if (!(sample.second >= 0 && sample.second <= seconds))
      continue;
    // This makes an entry for the second even when each figure is then refused; such an entry has
    // empty figures and zero metres, and adds nothing to a record or an average.
    BikeSecond& at = bySecond[static_cast<std::uint32_t>(std::floor(sample.second))];
    if (sample.cadence && *sample.cadence >= 0 && *sample.cadence <= 254)
      at.cadence = static_cast<std::uint32_t>(*sample.cadence);
    if (sample.power && *sample.power >= 0 && *sample.power <= 65534)
      at.power = static_cast<std::uint32_t>(*sample.power);
    // Speeds come in km/h and are kept in mm/s: 36 / 3.6 is 10 m/s, stored as 10000. The limit of
    // 65.534 m/s keeps the result at 65534 or less, within the 16-bit speed field.
    if (sample.speed && *sample.speed >= 0 && *sample.speed / 3.6 <= 65.534) {
      at.speed = static_cast<std::uint32_t>(std::llround(*sample.speed / 3.6 * 1000));
      // The speed holds until the next sample, or the ride's end after the last one. At 36 km/h, a
      // next sample 0.25 s later gives 2.5 m, while one 2 s later is clamped to 0.5 s and gives 5
      // m. Samples out of order give zero, not a negative distance. The metres all go to the
      // second in which the sample lies, even if the step runs into the next.
      const double next = i + 1 < samples.size() ? samples[i + 1].second : seconds;
      at.metres += *sample.speed / 3.6 * std::clamp(next - sample.second, 0.0, Step);
    }
  }
  return bySecond;
}

// Running sum, count and maximum of one figure over a range of seconds. Seconds without a value
// are not counted, so gaps do not pull the average down, while a measured zero does count.
struct Figure {
  std::uint64_t sum = 0, count = 0;
  std::uint32_t most = 0;
  void add(std::optional<std::uint32_t> value) {
    if (!value)
      return;
    sum += *value;
    ++count;
    most = std::max(most, *value);
  }
  // The average never exceeds the maximum, so a type that can hold each value added can hold both
  // fields.
  void put(FitMessage& message, T type, std::uint8_t avgField, std::uint8_t maxField) const {
    if (count == 0)
      return;
    message.fields.push_back(
        {avgField, type, static_cast<std::uint32_t>((sum + count / 2) / count), {}});
    message.fields.push_back({maxField, type, most, {}});
  }
};

// The field numbers that addBike() writes to. Laps and the session number the same figures
// separately, so the caller passes its own set, in this order.
struct BikeFields {
  std::uint8_t totalDistance, avgSpeed, maxSpeed, avgCadence, maxCadence, avgPower, maxPower;
};

// The bike's averages, maxima and distance over seconds [from, to); `distance` in metres
// where the ride has a measured total of its own.
void addBike(FitMessage& message, const BikeFields& fields,
             const std::map<std::uint32_t, BikeSecond>& bySecond, std::uint32_t from,
             std::uint32_t to, std::optional<double> distance = std::nullopt) {
  Figure cadence, power, speed;
  double metres = 0;
  // Set by a second that has a speed, even a speed of zero. It tells a measured distance of 0 m,
  // which is written, from a ride without speed readings, which gets no distance.
  bool moved = false;
  for (auto it = bySecond.lower_bound(from); it != bySecond.end() && it->first < to; ++it) {
    cadence.add(it->second.cadence);
    power.add(it->second.power);
    speed.add(it->second.speed);
    metres += it->second.metres;
    moved = moved || it->second.speed;
  }
  // Distances are written in centimetres: 1234.56 m becomes 123456. Below 4e7 m the result stays
  // under 4,000,000,000 and fits 32 bits. A total that is missing, negative or too large gives way
  // to the sum of the seconds' metres.
  if (distance && *distance >= 0 && *distance < 4e7)
    message.fields.push_back({fields.totalDistance,
                              T::Uint32,
                              static_cast<std::uint32_t>(std::llround(*distance * 100)),
                              {}});
  else if (moved)
    message.fields.push_back({fields.totalDistance,
                              T::Uint32,
                              static_cast<std::uint32_t>(std::llround(metres * 100)),
                              {}});
  speed.put(message, T::Uint16, fields.avgSpeed, fields.maxSpeed);
  cadence.put(message, T::Uint8, fields.avgCadence, fields.maxCadence);
  power.put(message, T::Uint16, fields.avgPower, fields.maxPower);
}

// The record's bike fields for its second; the distance is the measured speed's since the
// ride began.
void addBikeRecord(FitMessage& record, const BikeSecond& bike, double metres) {
  if (bike.cadence)
    record.fields.push_back({P::Record::Cadence, T::Uint8, *bike.cadence, {}});
  if (bike.power)
    record.fields.push_back({P::Record::Power, T::Uint16, *bike.power, {}});
  // Speed goes into both the 16-bit and the 32-bit field with the same value. The distance is
  // written only in seconds that have a speed; the running total does not grow in the others, so
  // nothing is lost by leaving it out.
  if (bike.speed) {
    record.fields.push_back({P::Record::Speed, T::Uint16, *bike.speed, {}});
    record.fields.push_back({P::Record::EnhancedSpeed, T::Uint32, *bike.speed, {}});
    record.fields.push_back({P::Record::Distance,
                             T::Uint32,
                             static_cast<std::uint32_t>(std::llround(metres * 100)),
                             {}});
  }
}
} // namespace

// Builds the whole message list in file order. Ride seconds become file times by adding them to
// begin, and both ends of the ride are included in the records.
std::vector<FitMessage> fitActivity(const LoggedRide& ride, const LoggedStart& start,
                                    const std::vector<HeartRateSample>& heartRate,
                                    const std::vector<BikeSample>& bike) {
  // Moves the start from the Unix epoch to the one FIT counts from; all the timestamps below build
  // on it.
  const auto begin = static_cast<std::uint32_t>(start.unixSeconds - P::UnixToFitSeconds);
  // The last second may be a partial one: a ride of 90.7 s gives 90, and so 91 records, for
  // seconds 0 to 90. The duration fields keep the full 90,700 ms.
  const auto lastSecond = static_cast<std::uint32_t>(std::floor(ride.seconds));
  const std::uint32_t end = begin + lastSecond;
  const std::uint32_t duration = milliseconds(ride.seconds);
  const auto bySecond = beatsBySecond(heartRate, ride.seconds);
  const auto bikeSeconds = bikeBySecond(bike, ride.seconds);

  std::vector<FitMessage> out;
  // A FIT file must begin with its file_id message, so this one stays first.
  out.push_back({P::Message::FileId,
                 {{P::FileId::Type, T::Enum, P::FileId::TypeActivity, {}},
                  {P::FileId::Manufacturer, T::Uint16, P::FileId::ManufacturerDevelopment, {}},
                  {P::FileId::Product, T::Uint16, ProductNumber, {}},
                  {P::FileId::TimeCreated, T::Uint32, begin, {}},
                  {P::FileId::ProductName, T::String, 0, ProductName}}});
  // The program names itself as the file's maker, as a recording device does.
  out.push_back({P::Message::FileCreator,
                 {{P::FileCreator::SoftwareVersion, T::Uint16, RIDEO_SOFTWARE_VERSION, {}}}});
  out.push_back({P::Message::DeviceInfo,
                 {{P::Timestamp, T::Uint32, begin, {}},
                  {P::DeviceInfo::DeviceIndex, T::Uint8, P::DeviceInfo::Creator, {}},
                  {P::DeviceInfo::Manufacturer, T::Uint16, P::FileId::ManufacturerDevelopment, {}},
                  {P::DeviceInfo::Product, T::Uint16, ProductNumber, {}},
                  {P::DeviceInfo::SoftwareVersion, T::Uint16, RIDEO_SOFTWARE_VERSION, {}},
                  {P::DeviceInfo::SourceType, T::Enum, P::DeviceInfo::SourceLocal, {}},
                  {P::DeviceInfo::ProductName, T::String, 0, ProductName}}});
  out.push_back({P::Message::Event,
                 {{P::Timestamp, T::Uint32, begin, {}},
                  {P::Event::Event, T::Enum, P::Event::Timer, {}},
                  {P::Event::EventType, T::Enum, P::Event::Start, {}}}});
  double metres = 0;
  // Each second gets a record, even one holding only its timestamp, so the records run without
  // gaps.
  for (std::uint32_t second = 0; second <= lastSecond; ++second) {
    FitMessage record{P::Message::Record, {{P::Timestamp, T::Uint32, begin + second, {}}}};
    if (const auto beat = bySecond.find(second); beat != bySecond.end())
      record.fields.push_back({P::Record::HeartRate, T::Uint8, beat->second, {}});
    if (const auto measured = bikeSeconds.find(second); measured != bikeSeconds.end()) {
      // Added before the record is written, so that its distance includes the second it describes.
      metres += measured->second.metres;
      addBikeRecord(record, measured->second, metres);
    }
    out.push_back(std::move(record));
  }
  out.push_back({P::Message::Event,
                 {{P::Timestamp, T::Uint32, end, {}},
                  {P::Event::Event, T::Enum, P::Event::Timer, {}},
                  {P::Event::EventType, T::Enum, P::Event::StopAll, {}}}});

  // The phase goes in raised by one, so that a phase of value 0 arrives as 1, apart from the 0
  // that stands for a ride without a phase.
  const std::vector<RideLap> laps = rideLaps(ride.plannedMinutes, ride.seconds,
                                             ride.phase ? static_cast<int>(*ride.phase) + 1 : 0);
  for (std::size_t i = 0; i < laps.size(); ++i) {
    const RideLap& lap = laps[i];
    const bool last = i + 1 == laps.size();
    const auto from = static_cast<std::uint32_t>(lap.from);
    // The upper bound is exclusive. A lap ending at 300 s takes seconds up to 299 and the next
    // begins with 300, but the last lap must reach past lastSecond or the ride's final second
    // would be lost from its figures.
    const auto to = last ? lastSecond + 1 : static_cast<std::uint32_t>(lap.to);
    // Taken from the unrounded lap bounds, so a last lap that ends within a second keeps its
    // fraction.
    const std::uint32_t time = milliseconds(lap.to - lap.from);
    FitMessage message{
        P::Message::Lap,
        {{P::MessageIndex, T::Uint16, static_cast<std::uint32_t>(i), {}},
         {P::Timestamp, T::Uint32, begin + static_cast<std::uint32_t>(std::floor(lap.to)), {}},
         {P::Lap::Event, T::Enum, P::Event::Lap, {}},
         {P::Lap::EventType, T::Enum, P::Event::Stop, {}},
         {P::Lap::StartTime, T::Uint32, begin + from, {}},
         {P::Lap::TotalElapsedTime, T::Uint32, time, {}},
         {P::Lap::TotalTimerTime, T::Uint32, time, {}},
         {P::Lap::LapTrigger, T::Enum, last ? P::Lap::TriggerSessionEnd : P::Lap::TriggerTime, {}},
         {P::Lap::Sport, T::Enum, P::SportCycling, {}},
         {P::Lap::SubSport, T::Enum, P::SubSportIndoorCycling, {}}}};
    addHeartRate(message, P::Lap::AvgHeartRate, P::Lap::MaxHeartRate, bySecond, from, to);
    addBike(message,
            {P::Lap::TotalDistance, P::Lap::AvgSpeed, P::Lap::MaxSpeed, P::Lap::AvgCadence,
             P::Lap::MaxCadence, P::Lap::AvgPower, P::Lap::MaxPower},
            bikeSeconds, from, to);
    out.push_back(std::move(message));
  }

  // The session covers the whole ride as one, with its lap count taken from the list just written.
  FitMessage session{P::Message::Session,
                     {{P::MessageIndex, T::Uint16, 0, {}},
                      {P::Timestamp, T::Uint32, end, {}},
                      {P::Session::Event, T::Enum, P::Event::Session, {}},
                      {P::Session::EventType, T::Enum, P::Event::Stop, {}},
                      {P::Session::StartTime, T::Uint32, begin, {}},
                      {P::Session::Sport, T::Enum, P::SportCycling, {}},
                      {P::Session::SubSport, T::Enum, P::SubSportIndoorCycling, {}},
                      {P::Session::TotalElapsedTime, T::Uint32, duration, {}},
                      {P::Session::TotalTimerTime, T::Uint32, duration, {}},
                      {P::Session::FirstLapIndex, T::Uint16, 0, {}},
                      {P::Session::NumLaps, T::Uint16, static_cast<std::uint32_t>(laps.size()), {}},
                      {P::Session::Trigger, T::Enum, P::Session::TriggerActivityEnd, {}}}};
  addHeartRate(session, P::Session::AvgHeartRate, P::Session::MaxHeartRate, bySecond, 0,
               lastSecond + 1);
  // Only the session is given the ride's own measured total; laps sum the metres of their seconds,
  // so their distances need not add up to it exactly.
  addBike(session,
          {P::Session::TotalDistance, P::Session::AvgSpeed, P::Session::MaxSpeed,
           P::Session::AvgCadence, P::Session::MaxCadence, P::Session::AvgPower,
           P::Session::MaxPower},
          bikeSeconds, 0, lastSecond + 1, ride.distanceMeasured);
  out.push_back(std::move(session));

  // The local time is worked out in 64 signed bits because the offset may be negative: an end of
  // 1,000,000,000 with an offset of -3600 gives 999,996,400.
  out.push_back({P::Message::Activity,
                 {{P::Timestamp, T::Uint32, end, {}},
                  {P::Activity::TotalTimerTime, T::Uint32, duration, {}},
                  {P::Activity::NumSessions, T::Uint16, 1, {}},
                  {P::Activity::Type, T::Enum, P::Activity::TypeManual, {}},
                  {P::Activity::Event, T::Enum, P::Event::Activity, {}},
                  {P::Activity::EventType, T::Enum, P::Event::Stop, {}},
                  {P::Activity::LocalTimestamp,
                   T::Uint32,
                   static_cast<std::uint32_t>(static_cast<std::int64_t>(end) + start.offsetSeconds),
                   {}}}});
  return out;
}
} // namespace rideo
