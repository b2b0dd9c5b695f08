/*
 * Writes a whole buffer to a descriptor with bare system calls, carrying on after partial writes
 * and interruptions.
 */
#include "console/backends/terminal/terminal_write.h"
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace rideo {

namespace TerminalWrite {
bool all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN) {
      // A full non-blocking descriptor: wait without a time limit until it takes bytes, then write
      // again.
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}
} // namespace TerminalWrite
} // namespace rideo
