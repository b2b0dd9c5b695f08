/*
 * Hands callers one process-wide mutex, built on the first call.
 */
#include "console/backends/sdl/subsystem_lock.h"

namespace SdlSubsystems {
std::timed_mutex& lock() {
  static std::timed_mutex subsystems;
  return subsystems;
}
} // namespace SdlSubsystems
