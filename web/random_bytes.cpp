/*
 * Fills a string from getrandom, looping until as many bytes as asked for have come.
 */
#include "web/random_bytes.h"
#include <cerrno>
#include <stdexcept>
#include <sys/random.h>
#include <system_error>

namespace rideo {

namespace RandomBytes {
std::string take(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    // getrandom may give fewer bytes than asked, or be interrupted by a signal; the next round
    // goes on from `have`.
    const ssize_t got = ::getrandom(bytes.data() + have, count - have, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      throw std::system_error(errno, std::generic_category(), "no random bytes");
    have += static_cast<std::size_t>(got);
  }
  return bytes;
}
} // namespace RandomBytes
} // namespace rideo
