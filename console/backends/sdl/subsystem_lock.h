#pragma once
#include "console/system/bounded_wait.h"

namespace rideo {

namespace SdlSubsystems {
// Held while one of SDL's subsystems is initialised or ended. SDL counts its subsystems
// without a lock of its own, and the audio's is initialised on the speaker's thread: a
// sound server that does not answer stalls it there (PulseAudio's driver connects on
// initialisation), where it holds neither a frame nor a key.
BoundedWait::Mutex& lock();
} // namespace SdlSubsystems
} // namespace rideo
