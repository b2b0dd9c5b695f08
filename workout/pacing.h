#pragma once
#include "console/backend/key.h"
#include <optional>

namespace rideo {

// Waits `interval` seconds for a key: gives nothing when the time ran out, else the key
// taken from the buffer (a key already waiting ends the wait at once).
std::optional<Key> paceWait(float interval);
} // namespace rideo
