#pragma once
#include "console/backend/backend.h"
#include "console/backend/screen.h"

// The devices the console services drive, attached to one backend for a run.
namespace Devices {
// Attaches the backend and puts every device in its start-up state.
void start(Backend& backend);
// Closes any file left open and detaches the backend (after it has been restored).
void stop();
// What the devices show now, presented or not.
const Screen& screen();

// Attached for as long as it lives, whatever way the run ends.
struct Attached {
  explicit Attached(Backend& backend) { start(backend); }
  ~Attached() { stop(); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};
} // namespace Devices
