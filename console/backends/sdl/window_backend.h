#pragma once
#include "console/backend/backend.h"
#include <memory>
#include <string>

namespace rideo {

// The console in an SDL2 window that shows both display modes, with sound.
// Nothing when no display can be opened; `why` then says what failed, where SDL told.
std::unique_ptr<Backend> makeWindowBackend(std::string& why);
} // namespace rideo
