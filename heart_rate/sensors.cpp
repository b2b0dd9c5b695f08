#include "heart_rate/sensors.h"
#include "bike/wheel_speed.h"
#include "console/system/plugin_file.h"
#include "heart_rate/bluez_plugin_api.h"
#include "heart_rate/sensor_feed.h"
#include "heart_rate/system_bus_probe.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace rideo {

namespace {
// How long the program's end waits for the sensors' thread: room for the client's own
// farewell calls, a second each. A thread held longer by the bus is left to the process's end.
constexpr auto StopLimit = std::chrono::milliseconds(3000);

// Why each sensor asked for by address is not read.
void tellAsked(const SensorChoices& choices, SensorFeed& feed, const std::string& why) {
  if (choices.strap.kind == SensorChoice::Kind::Address)
    feed.notUsed(Sensor::Strap, choices.strap.address + ": " + why);
  if (choices.bike.kind == SensorChoice::Kind::Address)
    feed.notUsed(Sensor::Bike, choices.bike.address + ": " + why);
}

bool anyAsked(const SensorChoices& choices) {
  return choices.strap.kind == SensorChoice::Kind::Address ||
         choices.bike.kind == SensorChoice::Kind::Address;
}

void readSensors(const SensorChoices& choices, SensorFeed& feed) {
  const BluezPresence bluez = bluezPresence(feed.stopDescriptor());
  if (bluez == BluezPresence::NoBus || bluez == BluezPresence::Silent) {
    tellAsked(choices, feed,
              bluez == BluezPresence::NoBus ? "no system bus" : "the system bus did not answer");
    return;
  }
  // An address waits for BlueZ to come; auto takes the machine as it is.
  if (bluez == BluezPresence::Absent && !anyAsked(choices))
    return;
  // Loaded only once a system bus answers, so a machine without one, or with one that is
  // stuck, never maps D-Bus.
  const LoadedPlugin plugin = PluginFile::load(BluezPluginFile, BluezPluginSymbol);
  if (!plugin.entry) {
    tellAsked(choices, feed,
              plugin.absent ? std::string(BluezPluginFile) + " is not installed" : plugin.failure);
    return;
  }
  static_cast<const BluezPluginEntry*>(plugin.entry)->run(choices, feed);
  // Done for good (no BlueZ for auto, or stopped): D-Bus's libraries need not stay mapped.
  ::dlclose(plugin.library);
}

// The program's signal handlers stay on its main thread.
std::thread withSignalsBlocked(std::function<void()> work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread(std::move(work));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

SensorChoice chosen(const SensorSetting& setting) {
  return setting.choice.value_or(SensorChoice{SensorChoice::Kind::Off, {}});
}

// The line for a setting that is no choice; empty for one that is.
std::string badSetting(const char* what, const SensorSetting& setting) {
  if (setting.choice)
    return {};
  return std::string("rideometrics: ") + what + " not used: " + setting.bad +
         " is neither off, auto nor a device address AA:BB:CC:DD:EE:FF";
}
} // namespace

// Shared with the sensors' thread, which may outlive the handle when the bus holds it up.
struct Sensors::Running {
  explicit Running(const SensorSettings& given)
      : settings(given), feed(given.wheel.mm), finished(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (finished < 0)
      throw std::system_error(errno, std::generic_category(), "eventfd");
  }
  ~Running() { ::close(finished); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // Waited for with poll's own timeout, which a shifted clock (libfaketime) leaves as it is.
  bool waitUntilFinished(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd done{finished, POLLIN, 0};
      const int n = ::poll(&done, 1, static_cast<int>(std::max<long long>(0, left.count())));
      if (n < 0 && errno == EINTR)
        continue;
      return n > 0;
    }
  }

  SensorSettings settings;
  SensorChoices choices;
  SensorFeed feed;
  std::thread thread;
  int finished; // readable once the thread is done with the rest
  BluezClientRun client;
};

Sensors::Sensors(std::unique_ptr<Running> running) : running_(std::move(running)) {
  Running& r = *running_;
  r.choices = {chosen(r.settings.strap), chosen(r.settings.bike)};
  if (r.choices.strap.kind != SensorChoice::Kind::Off ||
      r.choices.bike.kind != SensorChoice::Kind::Off)
    r.thread = withSignalsBlocked([shared = running_] {
      shared->client(shared->choices, shared->feed);
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = ::write(shared->finished, &one, sizeof one);
    });
}

Sensors::~Sensors() {
  stop();
}

FreshFigures Sensors::fresh(Nanos now) {
  return running_->feed.fresh(now);
}

void Sensors::stop() {
  Running& r = *running_;
  r.feed.stop();
  if (!r.thread.joinable())
    return;
  if (r.waitUntilFinished(StopLimit))
    r.thread.join();
  else
    r.thread.detach(); // it holds its own share of what it uses
}

std::vector<std::string> Sensors::lateMessages() {
  Running& r = *running_;
  std::vector<std::string> lines;
  const auto told = [&](const char* what, Sensor sensor, const SensorSetting& setting) {
    if (std::string bad = badSetting(what, setting); !bad.empty())
      lines.push_back(std::move(bad));
    else if (const std::string why = r.feed.reason(sensor); !why.empty())
      lines.push_back(std::string("rideometrics: ") + what + " not used: " + why);
  };
  told("heart-rate strap", Sensor::Strap, r.settings.strap);
  told("bike", Sensor::Bike, r.settings.bike);
  if (!r.settings.wheel.bad.empty())
    lines.push_back("rideometrics: " + r.settings.wheel.bad + " is no wheel circumference of " +
                    std::to_string(MinimumWheelMm) + " to " + std::to_string(MaximumWheelMm) +
                    " mm: " + std::to_string(DefaultWheelMm) + " mm taken");
  return lines;
}

std::unique_ptr<Sensors> startSensors(const SensorSettings& settings) {
  return startSensorsWith(settings, readSensors);
}

std::unique_ptr<Sensors> startSensorsWith(const SensorSettings& settings, BluezClientRun client) {
  auto running = std::make_unique<Sensors::Running>(settings);
  running->client = std::move(client);
  return std::make_unique<Sensors>(std::move(running));
}
} // namespace rideo
