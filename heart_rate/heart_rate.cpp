#include "heart_rate/heart_rate.h"
#include "console/plugin_file.h"
#include "heart_rate/bluez/plugin_api.h"
#include "heart_rate/strap_feed.h"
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

namespace {
// How long the program's end waits for the strap's thread: room for the client's own
// farewell calls, a second each. A thread held longer by the bus is left to the process's end.
constexpr auto StopLimit = std::chrono::milliseconds(3000);

void readStrap(const StrapChoice& choice, StrapFeed& feed) {
  const bool asked = choice.kind == StrapChoice::Kind::Address;
  const BluezPresence bluez = bluezPresence(feed.stopDescriptor());
  if (bluez == BluezPresence::NoBus || bluez == BluezPresence::Silent) {
    if (asked)
      feed.notUsed(choice.address + (bluez == BluezPresence::NoBus
                                         ? ": no system bus"
                                         : ": the system bus did not answer"));
    return;
  }
  // An address waits for BlueZ to come; auto takes the machine as it is.
  if (bluez == BluezPresence::Absent && !asked)
    return;
  // Loaded only once a system bus answers, so a machine without one, or with one that is
  // stuck, never maps D-Bus.
  const LoadedPlugin plugin = PluginFile::load(BluezPluginFile, BluezPluginSymbol);
  if (!plugin.entry) {
    if (asked)
      feed.notUsed(
          choice.address + ": " +
          (plugin.absent ? std::string(BluezPluginFile) + " is not installed" : plugin.failure));
    return;
  }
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

// Shared with the strap's thread, which may outlive the handle when the bus holds it up.
struct HeartRateStrap::Running {
  Running() : finished(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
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

  StrapSetting setting;
  StrapFeed feed;
  std::thread thread;
  int finished; // readable once the thread is done with the rest
  std::function<void(const StrapChoice&, StrapFeed&)> client;
};

HeartRateStrap::HeartRateStrap(std::unique_ptr<Running> running) : running_(std::move(running)) {
  Running& r = *running_;
  if (r.setting.choice && r.setting.choice->kind != StrapChoice::Kind::Off)
    r.thread = withSignalsBlocked([shared = running_] {
      shared->client(*shared->setting.choice, shared->feed);
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = ::write(shared->finished, &one, sizeof one);
    });
}

HeartRateStrap::~HeartRateStrap() {
  stop();
}

std::int16_t HeartRateStrap::freshBpm(Nanos now) {
  return running_->feed.freshBpm(now);
}

void HeartRateStrap::stop() {
  Running& r = *running_;
  r.feed.stop();
  if (!r.thread.joinable())
    return;
  if (r.waitUntilFinished(StopLimit))
    r.thread.join();
  else
    r.thread.detach(); // it holds its own share of what it uses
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
