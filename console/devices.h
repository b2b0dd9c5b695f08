#pragma once
#include "console/backend/backend.h"
#include "console/backend/screen.h"
#include "console/backend/time_types.h"
#include <optional>

namespace rideo {

struct DeviceState;

// The devices the console services drive, attached to one backend for a run. Their
// shared state lives here; the services reach it through state() and hand it to the
// device model (console/device/), which never looks it up itself.
namespace Devices {
// Attaches the backend and puts every device in its start-up state.
void start(Backend& backend);
// Closes any file left open and detaches the backend (after it has been restored).
void stop();
// What the devices show now, presented or not.
const Screen& screen();
// The one state of the devices, for the console services.
DeviceState& state();
// Shows the screen and takes input until one event has arrived or the deadline (none: no
// limit) has passed; gives whether one arrived. A break, a closed window and a failed
// device end here as the program's requests and failures.
bool pump(std::optional<Nanos> deadline);
// Takes every event that has already arrived, without waiting.
void drain();

// Attached for as long as it lives, whatever way the run ends.
struct Attached {
  explicit Attached(Backend& backend) { start(backend); }
  ~Attached() { stop(); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};
} // namespace Devices
} // namespace rideo
