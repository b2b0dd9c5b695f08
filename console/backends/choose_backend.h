#pragma once
#include "console/backend.h"
#include <memory>

// The window when a display is reachable, else the terminal when standard input and
// output are one; nothing (after a message on standard error) when neither works.
std::unique_ptr<Backend> chooseBackend();
