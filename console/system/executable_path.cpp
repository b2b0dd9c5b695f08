/*
 * Reads the link /proc/self/exe; readlink adds no terminator, so the string is built from the
 * returned length.
 */
#include "console/system/executable_path.h"
#include <climits>
#include <unistd.h>

namespace rideo {

namespace System {
std::string executablePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}
} // namespace System
} // namespace rideo
