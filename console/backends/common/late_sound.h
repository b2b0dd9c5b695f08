#pragma once
#include "console/backend/tone.h"
#include <functional>
#include <memory>

namespace rideo {

// Sound whose sink is made in the background (a plugin to load, a device to open): silent
// until open(), which makes it on a thread of its own; tones scheduled meanwhile are handed
// on once it is there. Silent for good when `make` gives nothing.
std::unique_ptr<ToneSink> makeLateSound(std::function<std::unique_ptr<ToneSink>()> make);
} // namespace rideo
