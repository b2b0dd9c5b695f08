/*
 * Writes a buffer to a descriptor in a loop, moving on by what each write took, since one may take
 * only a part; a size of zero succeeds without a call.
 */
#include "console/system/write_all.h"
#include <cerrno>
#include <unistd.h>

namespace rideo {

namespace System {
bool writeAll(int descriptor, const void* data, std::size_t size) noexcept {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t count = ::write(descriptor, bytes, size);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return false;
    if (count == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}
} // namespace System
} // namespace rideo
