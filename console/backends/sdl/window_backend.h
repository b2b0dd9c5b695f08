#pragma once
#include "console/backend.h"
#include <memory>

// The console in an SDL2 window that shows both display modes, with sound.
// Nothing when no display can be opened.
std::unique_ptr<Backend> makeWindowBackend();
