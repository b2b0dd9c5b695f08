/*
 * Runs a strap client on a background thread and passes its beats to the ride through a StrapFeed.
 * A start call packs setting, feed, thread and client into one Running block, and the handle's
 * constructor launches the thread unless the choice is Off or missing. The default client probes
 * the system bus first and loads the BlueZ plugin only when the answer leaves a use for it.
 * Stopping signals the feed and then joins the thread.
 */
#include "heart_rate/heart_rate.h"
#include "console/plugin_file.h"
#include "heart_rate/bluez/plugin_api.h"
#include "heart_rate/strap_feed.h"
#include "heart_rate/system_bus_probe.h"
#include <csignal>
#include <dlfcn.h>
#include <pthread.h>
#include <string>
#include <thread>

namespace {
// Only an address leaves a reason in the feed; auto gives up silently. An Unknown answer goes on
// to the plugin like Running.
void readStrap(const StrapChoice& choice, StrapFeed& feed) {
  const bool asked = choice.kind == StrapChoice::Kind::Address;
  const BluezPresence bluez = bluezPresence();
  if (bluez == BluezPresence::NoBus) {
    if (asked)
      feed.notUsed(choice.address + ": no system bus");
    return;
  }
  // An address waits for BlueZ to come; auto takes the machine as it is.
  if (bluez == BluezPresence::Absent && !asked)
    return;
  // Loaded only once a system bus answers, so a machine without one never maps D-Bus.
  const LoadedPlugin plugin = PluginFile::load(BluezPluginFile, BluezPluginSymbol);
  if (!plugin.entry) {
    if (asked)
      feed.notUsed(
          choice.address + ": " +
          (plugin.absent ? std::string(BluezPluginFile) + " is not installed" : plugin.failure));
    return;
  }
  // The plugin's code must have returned before the library is unmapped below.
  static_cast<const BluezPluginEntry*>(plugin.entry)->run(choice, feed);
  // Done for good (no BlueZ for auto, or stopped): D-Bus's libraries need not stay mapped.
  ::dlclose(plugin.library);
}

// The program's signal handlers stay on its main thread.
std::thread withSignalsBlocked(std::function<void()> work) {
  sigset_t all, before;
  sigfillset(&all);
  // A new thread inherits its creator's mask, so the signals are blocked before it exists and the
  // caller's own mask comes back afterwards.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread(std::move(work));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}
} // namespace

// Stays at one heap address, so the references the thread holds remain valid until stop has joined
// it.
struct HeartRateStrap::Running {
  StrapSetting setting;
  StrapFeed feed;
  std::thread thread;
  std::function<void(const StrapChoice&, StrapFeed&)> client;
};

HeartRateStrap::HeartRateStrap(std::unique_ptr<Running> running) : running_(std::move(running)) {
  Running& r = *running_;
  if (r.setting.choice && r.setting.choice->kind != StrapChoice::Kind::Off)
    r.thread = withSignalsBlocked([&r] { r.client(*r.setting.choice, r.feed); });
}

HeartRateStrap::~HeartRateStrap() {
  stop();
}

std::int16_t HeartRateStrap::freshBpm(Nanos now) {
  return running_->feed.freshBpm(now);
}

void HeartRateStrap::stop() {
  // The signal must come before the join, since the client runs until the stop descriptor is
  // readable. A second call, as from the destructor, finds nothing to join.
  running_->feed.stop();
  if (running_->thread.joinable())
    running_->thread.join();
}

std::string HeartRateStrap::lateMessage() {
  const Running& r = *running_;
  // A refused setting started no thread, so the message comes from the setting and not from the
  // feed.
  if (!r.setting.choice)
    return "rideometrics: heart-rate strap not used: " + r.setting.bad +
           " is neither off, auto nor a device address AA:BB:CC:DD:EE:FF";
  const std::string why = running_->feed.reason();
  return why.empty() ? std::string{} : "rideometrics: heart-rate strap not used: " + why;
}

namespace HeartRate {
std::unique_ptr<HeartRateStrap> start(const StrapSetting& setting) {
  return startWith(setting, readStrap);
}

std::unique_ptr<HeartRateStrap>
startWith(const StrapSetting& setting, std::function<void(const StrapChoice&, StrapFeed&)> client) {
  auto running = std::make_unique<HeartRateStrap::Running>();
  running->setting = setting;
  running->client = std::move(client);
  return std::make_unique<HeartRateStrap>(std::move(running));
}
} // namespace HeartRate
