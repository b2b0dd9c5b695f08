#include "heart_rate/bluez/strap_client.h"
#include "heart_rate/bluez/bluez_objects.h"
#include "heart_rate/heart_rate_measurement.h"
#include "heart_rate/strap_feed.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using Properties = std::map<std::string, sdbus::Variant>;
using Interfaces = std::map<std::string, Properties>;
using ManagedObjects = std::map<sdbus::ObjectPath, Interfaces>;

constexpr const char* BluezName = "org.bluez";
constexpr const char* AdapterInterface = "org.bluez.Adapter1";
constexpr const char* DeviceInterface = "org.bluez.Device1";
constexpr const char* CharacteristicInterface = "org.bluez.GattCharacteristic1";
constexpr const char* ObjectManagerInterface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";

constexpr auto CallLimit = std::chrono::seconds(5);
constexpr auto ConnectLimit = std::chrono::seconds(30);
constexpr Clock::duration FirstRetry = std::chrono::seconds(2);
constexpr Clock::duration LongestRetry = std::chrono::seconds(30);

// A call that failed, or did not do what it should, is made again only after a wait that
// doubles while it keeps failing, up to LongestRetry, for as long as the program runs.
struct HoldOff {
  Clock::time_point until; // not before
  Clock::duration wait = FirstRetry;
};

// A property that is missing or of another type leaves the target as it was, so a change signal
// carrying only Connected does not reset the address or the UUIDs.
template <typename T> void take(const Properties& properties, const char* name, T& into) {
  const auto at = properties.find(name);
  if (at != properties.end() && at->second.containsValueOfType<T>())
    into = at->second.get<T>();
}

// Merges into what is known instead of replacing it, which lets the full listing, InterfacesAdded
// and PropertiesChanged all go through here.
void apply(BluezObject& object, const std::string& interface, const Properties& properties) {
  if (interface == AdapterInterface) {
    object.adapter = true;
    take(properties, "Powered", object.powered);
  } else if (interface == DeviceInterface) {
    object.device = true;
    take(properties, "Address", object.address);
    take(properties, "UUIDs", object.uuids);
    take(properties, "Connected", object.connected);
    take(properties, "Paired", object.paired);
    take(properties, "ServicesResolved", object.servicesResolved);
  } else if (interface == CharacteristicInterface) {
    object.characteristic = true;
    take(properties, "UUID", object.uuid);
  }
}

class Client {
public:
  Client(sdbus::IConnection& bus, const StrapChoice& choice, StrapFeed& feed)
      : bus_(bus), choice_(choice), feed_(feed) {}

  void run() {
    // The matches are in place before the first load, so a change that falls between the two is
    // not missed.
    subscribe();
    dirty_ = true;
    for (;;) {
      // Messages already read into the bus's own queue do not make its descriptor readable, so the
      // queue is emptied before poll can wait.
      while (bus_.processPendingRequest()) {
      }
      if (release_) {
        release_ = false;
        connecting_.reset();
      }
      if (dirty_ || Clock::now() >= retryAt_) {
        dirty_ = false;
        retryAt_ = Clock::time_point::max();
        advance();
        if (givenUp_)
          return;
        continue; // what advance sent may have answers waiting
      }
      const sdbus::IConnection::PollData data = bus_.getEventLoopPollData();
      pollfd fds[2] = {{data.fd, data.events, 0}, {feed_.stopDescriptor(), POLLIN, 0}};
      if (::poll(fds, 2, timeout(data.getPollTimeout())) < 0 && errno != EINTR)
        break;
      // Tests for any event, not just POLLIN, so a closed or failed stop descriptor ends the loop
      // too.
      if (fds[1].revents)
        break;
    }
    leave();
  }

private:
  // Poll's wait in milliseconds: the sooner of the bus's own deadline and the retry time, where a
  // negative bus value means no deadline. With a retry 1500 ms away, -1 gives 1500 and 200 gives
  // 200.
  int timeout(int busTimeout) const {
    if (retryAt_ == Clock::time_point::max())
      return busTimeout;
    // Rounded up, because 0.4 ms rounded down to 0 would make poll return at once, over and over,
    // until the retry time came.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(retryAt_ - Clock::now()).count();
    const int ours = static_cast<int>(std::max<long long>(0, left));
    return busTimeout < 0 ? ours : std::min(busTimeout, ours);
  }

  void retryIn(Clock::duration after) { retryAt_ = std::min(retryAt_, Clock::now() + after); }

  void holdOff(HoldOff& held) {
    held.until = Clock::now() + held.wait;
    held.wait = std::min(2 * held.wait, LongestRetry);
    retryIn(held.until - Clock::now());
  }

  // Whether a held-off call may be made now; if not, the loop looks again when it may, since
  // nothing else need come to wake it.
  bool due(const HoldOff& held) {
    const auto now = Clock::now();
    if (now >= held.until)
      return true;
    retryIn(held.until - now);
    return false;
  }

  void subscribe() {
    const std::string bluez = std::string("type='signal',sender='") + BluezName + "',";
    slots_.push_back(bus_.addMatch(bluez + "interface='" + ObjectManagerInterface + "',path='/'",
                                   [this](sdbus::Message& m) { objectsChanged(m); }));
    slots_.push_back(bus_.addMatch(bluez + "interface='" + PropertiesInterface +
                                       "',member='PropertiesChanged',path_namespace='/org/bluez'",
                                   [this](sdbus::Message& m) { propertiesChanged(m); }));
    slots_.push_back(bus_.addMatch(
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0='org.bluez'",
        [this](sdbus::Message& m) { ownerChanged(m); }));
  }

  // Signals only note what changed; the calls they lead to are made from the loop.
  void objectsChanged(sdbus::Message& message) {
    sdbus::ObjectPath path;
    message >> path;
    if (message.getMemberName() == "InterfacesAdded") {
      Interfaces interfaces;
      message >> interfaces;
      for (const auto& [interface, properties] : interfaces)
        apply(objects_[path], interface, properties);
    } else if (message.getMemberName() == "InterfacesRemoved") {
      std::vector<std::string> interfaces;
      message >> interfaces;
      auto at = objects_.find(path);
      if (at == objects_.end())
        return;
      for (const std::string& interface : interfaces) {
        if (interface == AdapterInterface)
          at->second.adapter = false;
        else if (interface == DeviceInterface)
          at->second.device = false;
        else if (interface == CharacteristicInterface)
          at->second.characteristic = false;
      }
      // An object can lose one interface and keep another, so its entry goes only when none of the
      // three kinds is left.
      if (!at->second.adapter && !at->second.device && !at->second.characteristic)
        objects_.erase(at);
    }
    dirty_ = true;
  }

  void propertiesChanged(sdbus::Message& message) {
    std::string interface;
    Properties changed;
    message >> interface >> changed;
    const std::string path = message.getPath();
    auto at = objects_.find(path);
    if (at == objects_.end())
      return;
    if (interface == CharacteristicInterface) {
      const auto value = changed.find("Value");
      if (value != changed.end() &&
          value->second.containsValueOfType<std::vector<std::uint8_t>>() &&
          path.starts_with(strap_ + "/") && !strap_.empty() &&
          BluezChoice::sameUuid(at->second.uuid, HeartRateMeasurementUuid)) {
        const auto bytes = value->second.get<std::vector<std::uint8_t>>();
        if (auto measurement = decodeHeartRateMeasurement(bytes))
          feed_.arrived(measurement->bpm);
      }
      return;
    }
    apply(at->second, interface, changed);
    if (path == strap_ && interface == DeviceInterface) {
      // After every resolution, whether BlueZ kept the GATT objects or made new ones.
      if (changed.contains("ServicesResolved"))
        notifying_.clear();
      // A link made; one lost is connected again from the loop.
      if (changed.contains("Connected") && at->second.connected)
        connectHold_ = {};
    }
    dirty_ = true;
  }

  void ownerChanged(sdbus::Message& message) {
    std::string name, before, after;
    message >> name >> before >> after;
    objects_.clear();
    notifying_.clear();
    discovering_.clear();
    connecting_.reset();
    loaded_ = false;
    loadHold_ = connectHold_ = notifyHold_ = discoverHold_ = {};
    dirty_ = true;
  }

  std::unique_ptr<sdbus::IProxy> proxy(const std::string& path) {
    return sdbus::createProxy(bus_, BluezName, path);
  }

  // Blocks until the reply or the limit; durations convert to microseconds, so CallLimit goes out
  // as 5000000. A failure is thrown as sdbus::Error, which the callers here catch.
  sdbus::MethodReply call(const std::string& path, const char* interface, const char* method,
                          std::chrono::microseconds limit = CallLimit) {
    auto object = proxy(path);
    auto message = object->createMethodCall(interface, method);
    return object->callMethod(message, static_cast<std::uint64_t>(limit.count()));
  }

  // Why the strap is not read (yet); kept for the line after the program. Auto tells only
  // once it has met an adapter: without one, Bluetooth was simply not there.
  void tell(const std::string& why, bool adapterSeen) {
    if (choice_.kind == StrapChoice::Kind::Address)
      feed_.notUsed(choice_.address + ": " + why);
    else if (adapterSeen)
      feed_.notUsed(why);
  }

  // Whether BlueZ runs, asked of the bus so that asking does not start it.
  bool bluezRuns() {
    bool owned = false;
    auto bus = sdbus::createProxy(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    auto message = bus->createMethodCall("org.freedesktop.DBus", "NameHasOwner");
    message << std::string(BluezName);
    auto reply = bus->callMethod(
        message, static_cast<std::uint64_t>(std::chrono::microseconds(CallLimit).count()));
    reply >> owned;
    return owned;
  }

  // Auto without BlueZ from the start ends the client, so that the plugin and its libraries
  // can go; an address, or a BlueZ that was there and restarts, is waited for.
  void absent(const std::string& why) {
    tell(why, false);
    // run() returns as soon as it sees this, without leave(): nothing has been loaded yet, so
    // there is no discovery or notification to stop.
    givenUp_ = choice_.kind == StrapChoice::Kind::Auto && !metBluez_;
  }

  bool load() {
    if (!due(loadHold_))
      return false;
    try {
      if (!bluezRuns()) {
        absent("Bluetooth (BlueZ) is not running");
        return false; // its coming is told by NameOwnerChanged
      }
      ManagedObjects managed;
      auto reply = call("/", ObjectManagerInterface, "GetManagedObjects");
      reply >> managed;
      objects_.clear();
      for (const auto& [path, interfaces] : managed)
        for (const auto& [interface, properties] : interfaces)
          apply(objects_[path], interface, properties);
      loaded_ = true;
      metBluez_ = true;
      loadHold_ = {};
    } catch (const sdbus::Error& error) {
      if (error.getName() == "org.freedesktop.DBus.Error.AccessDenied")
        absent("access to Bluetooth was refused");
      else if (error.getName() == "org.freedesktop.DBus.Error.ServiceUnknown" ||
               error.getName() == "org.freedesktop.DBus.Error.NameHasNoOwner")
        absent("Bluetooth (BlueZ) is not running");
      else {
        tell("Bluetooth did not answer (" + error.getMessage() + ")", false);
        holdOff(loadHold_);
      }
    }
    return loaded_;
  }

  void advance() {
    if (!loaded_ && !load())
      return;
    const std::string adapter = BluezChoice::adapter(objects_);
    if (adapter.empty())
      return tell("no Bluetooth adapter", false);
    if (!objects_[adapter].powered)
      return tell("the Bluetooth adapter is off", true);
    if (strap_.empty() || !objects_.contains(strap_) || !objects_[strap_].device) {
      notifying_.clear();
      connecting_.reset();
      strap_ = BluezChoice::strap(objects_, choice_);
    }
    if (strap_.empty()) {
      discover(adapter);
      return tell(choice_.kind == StrapChoice::Kind::Address ? "not found"
                                                             : "no heart-rate strap found",
                  true);
    }
    stopDiscovery(); // it slows connecting
    const BluezObject& device = objects_[strap_];
    if (!device.connected)
      return connect();
    if (!device.servicesResolved)
      return;
    const std::string measurement = BluezChoice::measurement(objects_, strap_);
    if (measurement.empty())
      return tell("the device offers no heart-rate measurement", true);
    if (notifying_ != measurement && due(notifyHold_))
      startNotify(measurement);
  }

  void discover(const std::string& adapter) {
    if (!discovering_.empty() || !due(discoverHold_))
      return;
    try {
      auto object = proxy(adapter);
      auto filter = object->createMethodCall(AdapterInterface, "SetDiscoveryFilter");
      Properties settings{{"Transport", sdbus::Variant(std::string("le"))}};
      if (choice_.kind == StrapChoice::Kind::Auto)
        settings["UUIDs"] = sdbus::Variant(std::vector<std::string>{HeartRateServiceUuid});
      filter << settings;
      object->callMethod(filter,
                         static_cast<std::uint64_t>(std::chrono::microseconds(CallLimit).count()));
      call(adapter, AdapterInterface, "StartDiscovery");
    } catch (const sdbus::Error& error) {
      if (error.getName() != "org.bluez.Error.InProgress") {
        holdOff(discoverHold_);
        return;
      }
    }
    discovering_ = adapter;
    discoverHold_ = {};
  }

  void stopDiscovery() {
    if (discovering_.empty())
      return;
    try {
      call(discovering_, AdapterInterface, "StopDiscovery", std::chrono::seconds(1));
    } catch (const sdbus::Error&) {
      // Gone with its adapter, or stopped already.
    }
    // Cleared after a failure too, otherwise each advance() with a strap would repeat the call.
    discovering_.clear();
  }

  void connect() {
    tell(refusal_.empty() ? "not connected" : "could not connect (" + refusal_ + ")", true);
    if (connecting_ || !due(connectHold_))
      return;
    connecting_ = proxy(strap_);
    connecting_->callMethodAsync("Connect")
        .onInterface(DeviceInterface)
        .withTimeout(ConnectLimit)
        .uponReplyInvoke([this](const sdbus::Error* error) {
          // Connected or not, the device's properties tell; until they do, or after a
          // refusal, the next try waits.
          if (error && error->getName() != "org.bluez.Error.AlreadyConnected")
            refusal_ = error->getMessage();
          holdOff(connectHold_);
          release_ = true;
          dirty_ = true;
        });
  }

  void startNotify(const std::string& measurement) {
    try {
      call(measurement, CharacteristicInterface, "StartNotify");
    } catch (const sdbus::Error& error) {
      if (error.getName() != "org.bluez.Error.InProgress") {
        tell("notifications did not start (" + error.getMessage() + ")", true);
        holdOff(notifyHold_);
        return;
      }
    }
    notifying_ = measurement;
    notifyHold_ = {};
    tell("no heart-rate measurement came", true);
  }

  void leave() {
    if (!notifying_.empty() && objects_.contains(notifying_)) {
      try {
        call(notifying_, CharacteristicInterface, "StopNotify", std::chrono::seconds(1));
      } catch (const sdbus::Error&) {
      }
    }
    stopDiscovery();
  }

  sdbus::IConnection& bus_;
  const StrapChoice choice_;
  StrapFeed& feed_;
  std::vector<sdbus::Slot> slots_;
  BluezObjects objects_;
  bool loaded_ = false;
  bool givenUp_ = false;
  bool metBluez_ = false;
  bool dirty_ = false;
  bool release_ = false; // the finished connect's proxy, let go outside its own callback
  std::string refusal_;  // why the last connect failed
  Clock::time_point retryAt_ = Clock::time_point::max();
  HoldOff loadHold_, connectHold_, notifyHold_, discoverHold_;
  std::string strap_;       // the device read
  std::string notifying_;   // the characteristic whose notifications we started
  std::string discovering_; // the adapter whose discovery we started
  std::unique_ptr<sdbus::IProxy> connecting_;
};
} // namespace

namespace StrapClient {
void run(const StrapChoice& choice, StrapFeed& feed) noexcept {
  const bool asked = choice.kind == StrapChoice::Kind::Address;
  // sd-bus waits up to 90 s for a bus that stopped answering since the probe, and the program's
  // end does not wait that long for this thread: until the bus answers, that is the reason.
  if (asked)
    feed.notUsed(choice.address + ": the system bus did not answer");
  std::unique_ptr<sdbus::IConnection> bus;
  try {
    bus = sdbus::createSystemBusConnection();
    bus->setMethodCallTimeout(CallLimit); // for the calls the library makes itself (AddMatch)
    if (asked)
      feed.notUsed({}); // it answered
  } catch (const std::exception&) {
    if (asked)
      feed.notUsed(choice.address + ": no system bus");
    return;
  }
  try {
    Client(*bus, choice, feed).run();
  } catch (const std::exception& error) {
    if (asked)
      feed.notUsed(std::string("Bluetooth failed (") + error.what() + ")");
  }
}
} // namespace StrapClient
