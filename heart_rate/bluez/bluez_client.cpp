#include "heart_rate/bluez/bluez_client.h"
#include "bike/bike_reading.h"
#include "heart_rate/bluez/bluez_objects.h"
#include "heart_rate/bluez/hold_off.h"
#include "heart_rate/bluez/sensor_kinds.h"
#include "heart_rate/heart_rate_measurement.h"
#include "heart_rate/sensor_feed.h"
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>
#include <string>
#include <vector>

namespace rideo {

namespace {
using Clock = RetryClock;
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

template <typename T> void take(const Properties& properties, const char* name, T& into) {
  const auto at = properties.find(name);
  if (at != properties.end() && at->second.containsValueOfType<T>())
    into = at->second.get<T>();
}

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

// Where the client stands with one sensor. Wanted: no device chosen, or one not connected
// and not yet asked to connect. Connecting: a Connect is on its way. Resolved: connected with
// its services resolved, its notifications to start (again after every resolution).
// Notifying: started. Lost: its link went; connected again as a wanted one is.
enum class Stage { Wanted, Connecting, Resolved, Notifying, Lost };

struct Device {
  Sensor sensor;
  SensorChoice choice;
  const SensorKind* kind;
  Stage stage = Stage::Wanted;
  std::string path{};    // the device read; empty while none is chosen
  std::string reading{}; // the characteristic whose values are taken
  HoldOff connectHold{}, notifyHold{};
  std::string refusal{}; // why the last connect failed
  std::unique_ptr<sdbus::IProxy> connecting{};
  bool release = false; // the finished connect's proxy, let go outside its own callback
};

Device freshDevice(Sensor sensor, const SensorChoice& choice) {
  return Device{.sensor = sensor, .choice = choice, .kind = &kindOf(sensor)};
}

bool on(const Device& device) {
  return device.choice.kind != SensorChoice::Kind::Off;
}

class Client {
public:
  Client(sdbus::IConnection& bus, const SensorChoices& choices, SensorFeed& feed)
      : bus_(bus), feed_(feed), devices_{freshDevice(Sensor::Strap, choices.strap),
                                         freshDevice(Sensor::Bike, choices.bike)} {}

  void run() {
    subscribe();
    dirty_ = true;
    for (;;) {
      while (bus_.processPendingRequest()) {
      }
      for (Device& device : devices_)
        if (device.release) {
          device.release = false;
          device.connecting.reset();
        }
      if (dirty_ || Clock::now() >= lookAt_) {
        dirty_ = false;
        lookAt_ = Clock::time_point::max();
        advance();
        if (givenUp_)
          return;
        continue; // what advance sent may have answers waiting
      }
      const sdbus::IConnection::PollData data = bus_.getEventLoopPollData();
      pollfd fds[2] = {{data.fd, data.events, 0}, {feed_.stopDescriptor(), POLLIN, 0}};
      if (::poll(fds, 2, timeout(data.getPollTimeout())) < 0 && errno != EINTR)
        break;
      if (fds[1].revents)
        break;
    }
    leave();
  }

private:
  int timeout(int busTimeout) const {
    if (lookAt_ == Clock::time_point::max())
      return busTimeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(lookAt_ - Clock::now()).count();
    const int ours = static_cast<int>(std::max<long long>(0, left));
    return busTimeout < 0 ? ours : std::min(busTimeout, ours);
  }

  // Every hold-off sets when the loop looks again, since nothing else need come to wake it.
  void lookAgainAt(Clock::time_point at) { lookAt_ = std::min(lookAt_, at); }

  void hold(HoldOff& held) { lookAgainAt(holdOff(held, Clock::now())); }

  // Whether a held-off call may be made now.
  bool due(const HoldOff& held) {
    if (Clock::now() >= held.until)
      return true;
    lookAgainAt(held.until);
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
      if (!at->second.adapter && !at->second.device && !at->second.characteristic)
        objects_.erase(at);
    }
    dirty_ = true;
  }

  // A bike may notify hundreds of times a second: a value costs a lookup and a decoding.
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
      if (value == changed.end() || !value->second.containsValueOfType<std::vector<std::uint8_t>>())
        return;
      for (const Device& device : devices_)
        if (!device.reading.empty() && path == device.reading)
          hand(device, at->second.uuid, value->second.get<std::vector<std::uint8_t>>());
      return;
    }
    apply(at->second, interface, changed);
    if (interface == DeviceInterface)
      for (Device& device : devices_) {
        if (path != device.path)
          continue;
        // After every resolution, whether BlueZ kept the GATT objects or made new ones.
        if (changed.contains("ServicesResolved") && device.stage == Stage::Notifying)
          device.stage = Stage::Resolved;
        // A link made; one lost is connected again from the loop.
        if (changed.contains("Connected") && at->second.connected)
          device.connectHold = {};
      }
    dirty_ = true;
  }

  void hand(const Device& device, const std::string& uuid, const std::vector<std::uint8_t>& bytes) {
    if (device.sensor == Sensor::Strap) {
      if (const auto measurement = decodeHeartRateMeasurement(bytes))
        feed_.pulse(measurement->bpm);
    } else if (BluezChoice::sameUuid(uuid, IndoorBikeDataUuid)) {
      if (const auto data = decodeIndoorBikeData(bytes))
        feed_.bike(bikeReading(*data));
    } else if (BluezChoice::sameUuid(uuid, CyclingPowerMeasurementUuid)) {
      if (const auto measurement = decodeCyclingPowerMeasurement(bytes))
        feed_.bike(bikeReading(*measurement));
    } else if (BluezChoice::sameUuid(uuid, CscMeasurementUuid)) {
      if (const auto measurement = decodeCscMeasurement(bytes))
        feed_.bike(bikeReading(*measurement));
    }
  }

  void ownerChanged(sdbus::Message& message) {
    std::string name, before, after;
    message >> name >> before >> after;
    objects_.clear();
    for (Device& device : devices_)
      device = freshDevice(device.sensor, device.choice);
    discovering_.clear();
    loaded_ = false;
    loadHold_ = discoverHold_ = {};
    dirty_ = true;
  }

  std::unique_ptr<sdbus::IProxy> proxy(const std::string& path) {
    return sdbus::createProxy(bus_, BluezName, path);
  }

  sdbus::MethodReply call(const std::string& path, const char* interface, const char* method,
                          std::chrono::microseconds limit = CallLimit) {
    auto object = proxy(path);
    auto message = object->createMethodCall(interface, method);
    return object->callMethod(message, static_cast<std::uint64_t>(limit.count()));
  }

  // Why a sensor is not read (yet); kept for the line after the program. Auto tells only
  // once it has met an adapter: without one, Bluetooth was simply not there.
  void tell(const Device& device, const std::string& why, bool adapterSeen) {
    if (device.choice.kind == SensorChoice::Kind::Address)
      feed_.notUsed(device.sensor, device.choice.address + ": " + why);
    else if (device.choice.kind == SensorChoice::Kind::Auto && adapterSeen)
      feed_.notUsed(device.sensor, why);
  }
  void tellAll(const std::string& why, bool adapterSeen) {
    for (const Device& device : devices_)
      tell(device, why, adapterSeen);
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
    tellAll(why, false);
    givenUp_ = !metBluez_ && std::none_of(devices_.begin(), devices_.end(), [](const Device& d) {
      return d.choice.kind == SensorChoice::Kind::Address;
    });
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
        tellAll("Bluetooth did not answer (" + error.getMessage() + ")", false);
        hold(loadHold_);
      }
    }
    return loaded_;
  }

  void advance() {
    if (!loaded_ && !load())
      return;
    const std::string adapter = BluezChoice::adapter(objects_);
    if (adapter.empty())
      return tellAll("no Bluetooth adapter", false);
    if (!objects_[adapter].powered)
      return tellAll("the Bluetooth adapter is off", true);
    bool sought = false;
    for (Device& device : devices_)
      if (on(device))
        sought |= !advance(device);
    // A discovery slows connecting: it waits while a Connect is on its way.
    const bool connecting = std::any_of(devices_.begin(), devices_.end(),
                                        [](const Device& d) { return d.connecting != nullptr; });
    if (sought && !connecting)
      discover(adapter);
    else
      stopDiscovery();
  }

  // One step of the sensor's conversation; whether it has a device.
  bool advance(Device& device) {
    if (!device.path.empty() && !(objects_.contains(device.path) && objects_[device.path].device)) {
      device.path.clear();
      device.reading.clear();
      device.connecting.reset();
      device.stage = Stage::Wanted;
    }
    if (device.path.empty())
      device.path = BluezChoice::device(objects_, device.choice, device.kind->services);
    if (device.path.empty()) {
      tell(device,
           device.choice.kind == SensorChoice::Kind::Address ? "not found" : device.kind->noneFound,
           true);
      return false;
    }
    const BluezObject& object = objects_[device.path];
    if (!object.connected) {
      if (device.stage == Stage::Resolved || device.stage == Stage::Notifying)
        device.stage = Stage::Lost;
      connect(device);
      return true;
    }
    if (!object.servicesResolved)
      return true;
    const std::string reading = BluezChoice::reading(objects_, device.path, device.kind->readings);
    if (reading.empty()) {
      tell(device, device.kind->noReading, true);
      return true;
    }
    if (device.stage == Stage::Notifying && device.reading == reading)
      return true;
    device.reading = reading;
    device.stage = Stage::Resolved;
    if (due(device.notifyHold))
      startNotify(device);
    return true;
  }

  void discover(const std::string& adapter) {
    if (!discovering_.empty() || !due(discoverHold_))
      return;
    // Filtered to the services of what auto looks for; an address may offer any.
    std::vector<std::string> uuids;
    bool anyDevice = false;
    for (const Device& device : devices_) {
      if (!on(device) || !device.path.empty())
        continue;
      if (device.choice.kind == SensorChoice::Kind::Address)
        anyDevice = true;
      else
        uuids.insert(uuids.end(), device.kind->services.begin(), device.kind->services.end());
    }
    try {
      auto object = proxy(adapter);
      auto filter = object->createMethodCall(AdapterInterface, "SetDiscoveryFilter");
      Properties settings{{"Transport", sdbus::Variant(std::string("le"))}};
      if (!anyDevice)
        settings["UUIDs"] = sdbus::Variant(uuids);
      filter << settings;
      object->callMethod(filter,
                         static_cast<std::uint64_t>(std::chrono::microseconds(CallLimit).count()));
      call(adapter, AdapterInterface, "StartDiscovery");
    } catch (const sdbus::Error& error) {
      if (error.getName() != "org.bluez.Error.InProgress") {
        hold(discoverHold_);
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
    discovering_.clear();
  }

  // The strap and the bike may be one device: it is connected once for both.
  void connect(Device& device) {
    tell(device,
         device.refusal.empty() ? "not connected" : "could not connect (" + device.refusal + ")",
         true);
    const bool underWay = std::any_of(devices_.begin(), devices_.end(), [&](const Device& d) {
      return d.connecting && d.path == device.path;
    });
    if (underWay || !due(device.connectHold))
      return;
    stopDiscovery();
    device.stage = Stage::Connecting;
    device.connecting = proxy(device.path);
    device.connecting->callMethodAsync("Connect")
        .onInterface(DeviceInterface)
        .withTimeout(ConnectLimit)
        .uponReplyInvoke([this, &device](const sdbus::Error* error) {
          // Connected or not, the device's properties tell; until they do, or after a
          // refusal, the next try waits.
          if (error && error->getName() != "org.bluez.Error.AlreadyConnected")
            device.refusal = error->getMessage();
          hold(device.connectHold);
          for (Device& other : devices_)
            if (&other != &device && other.path == device.path) {
              other.connectHold = device.connectHold;
              other.refusal = device.refusal;
            }
          device.stage = Stage::Wanted;
          device.release = true;
          dirty_ = true;
        });
  }

  void startNotify(Device& device) {
    try {
      call(device.reading, CharacteristicInterface, "StartNotify");
    } catch (const sdbus::Error& error) {
      if (error.getName() != "org.bluez.Error.InProgress") {
        tell(device, "notifications did not start (" + error.getMessage() + ")", true);
        hold(device.notifyHold);
        return;
      }
    }
    device.stage = Stage::Notifying;
    device.notifyHold = {};
    tell(device, device.kind->silent, true);
  }

  void leave() {
    for (const Device& device : devices_)
      if (device.stage == Stage::Notifying && objects_.contains(device.reading)) {
        try {
          call(device.reading, CharacteristicInterface, "StopNotify", std::chrono::seconds(1));
        } catch (const sdbus::Error&) {
        }
      }
    stopDiscovery();
  }

  sdbus::IConnection& bus_;
  SensorFeed& feed_;
  std::array<Device, 2> devices_; // the strap's and the bike's
  std::vector<sdbus::Slot> slots_;
  BluezObjects objects_;
  bool loaded_ = false;
  bool givenUp_ = false;
  bool metBluez_ = false;
  bool dirty_ = false;
  Clock::time_point lookAt_ = Clock::time_point::max(); // when the loop looks again unwoken
  HoldOff loadHold_, discoverHold_;
  std::string discovering_; // the adapter whose discovery we started
};
} // namespace

namespace BluezClient {
void run(const SensorChoices& choices, SensorFeed& feed) noexcept {
  const auto asked = [&](const auto& tell) {
    if (choices.strap.kind == SensorChoice::Kind::Address)
      tell(Sensor::Strap, choices.strap.address);
    if (choices.bike.kind == SensorChoice::Kind::Address)
      tell(Sensor::Bike, choices.bike.address);
  };
  // sd-bus waits up to 90 s for a bus that stopped answering since the probe, and the program's
  // end does not wait that long for this thread: until the bus answers, that is the reason.
  asked([&](Sensor sensor, const std::string& address) {
    feed.notUsed(sensor, address + ": the system bus did not answer");
  });
  std::unique_ptr<sdbus::IConnection> bus;
  try {
    bus = sdbus::createSystemBusConnection();
    bus->setMethodCallTimeout(CallLimit); // for the calls the library makes itself (AddMatch)
    asked([&](Sensor sensor, const std::string&) { feed.notUsed(sensor, {}); }); // it answered
  } catch (const std::exception&) {
    asked([&](Sensor sensor, const std::string& address) {
      feed.notUsed(sensor, address + ": no system bus");
    });
    return;
  }
  try {
    Client(*bus, choices, feed).run();
  } catch (const std::exception& error) {
    asked([&](Sensor sensor, const std::string&) {
      feed.notUsed(sensor, std::string("Bluetooth failed (") + error.what() + ")");
    });
  }
}
} // namespace BluezClient
} // namespace rideo
