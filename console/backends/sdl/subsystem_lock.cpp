/*
 * Hands out one shared mutex, constructed on the first call, thread-safely.
 */
#include "console/backends/sdl/subsystem_lock.h"

namespace rideo {

namespace SdlSubsystems {
BoundedWait::Mutex& lock() {
  static BoundedWait::Mutex subsystems;
  return subsystems;
}
} // namespace SdlSubsystems
} // namespace rideo
