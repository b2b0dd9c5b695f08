#pragma once
#include "console/backend/backend.h"
#include <memory>

// The window when a display is reachable, else the terminal when standard input and
// output are one; nothing (after a message on standard error) when neither works.
std::unique_ptr<Backend> chooseBackend();
// Once the backend has gone and the terminal is back: says on standard error what could
// not be had during the run (the sound's plugin, say).
void tellLateFailures();
// The machine's local time, for what runs without a backend (the rider report).
LocalDateTime hostLocalNow();
