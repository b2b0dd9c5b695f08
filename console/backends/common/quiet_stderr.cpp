/*
 * Points the standard error descriptor at /dev/null and later restores it, which also catches
 * output that bypasses stdio.
 */
#include "console/backends/common/quiet_stderr.h"
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace rideo {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0)
    return;
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0)
    ::dup2(nowhere, STDERR_FILENO);
  ::close(nowhere);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0)
    return;
  // Text still buffered has to leave before the real descriptor is back, or it would appear there.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}
} // namespace rideo
