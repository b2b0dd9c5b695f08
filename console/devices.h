#pragma once
#include "console/backend.h"
#include "console/screen.h"

// The devices the console services drive, attached to one backend for a run.
namespace Devices {
// Attaches the backend and puts every device in its start-up state.
void start(Backend& backend);
// Detaches the backend (after it has been restored).
void stop();
Backend& backend();
Screen& screen();
} // namespace Devices
