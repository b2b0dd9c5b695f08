#include "console/backends/sdl/subsystem_lock.h"

namespace SdlSubsystems {
BoundedWait::Mutex& lock() {
  static BoundedWait::Mutex subsystems;
  return subsystems;
}
} // namespace SdlSubsystems
