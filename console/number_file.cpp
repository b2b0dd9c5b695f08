/*
 * Loads a whole file of numbers into memory at open, then hands out its integers one at a time
 * from a byte position kept in the shared device state. The descriptor lives only inside open, so
 * later reads touch no file and closing just resets that state. Reading needs an open first.
 */
#include "console/number_file.h"
#include "console/device/device_state.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/number_items.h"
#include "console/os_errors.h"
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rideo {

namespace NumberFile {
namespace {
OpenNumberFile& file = Devices::state().numberFile;

std::string readAll(int descriptor, const std::string& path, Where where) {
  std::string bytes;
  char chunk[8192];
  for (;;) {
    ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      // Saved before the close, which may set errno to something else.
      int error = errno;
      ::close(descriptor);
      OsErrors::fail(error, path, where);
    }
    if (count == 0) {
      return bytes;
    }
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
}
} // namespace

void open(std::string_view name, Where where) {
  if (Files::anyOpen()) {
    fail("File already open", where);
  }
  std::string path(name);
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    OsErrors::fail(errno, path, where);
  }
  Files::requireRegularFile(descriptor, path, where);
  std::string bytes = readAll(descriptor, path, where);
  ::close(descriptor);
  file = {true, std::move(bytes), 0};
}

std::int16_t readInteger(Where where) {
  if (!file.open) {
    fail("Bad file number", where);
  }
  NumberItems::Scan scan = NumberItems::readInteger(file.bytes, file.position);
  // The position moves before the status is looked at, so an item that overflows is already
  // passed. With "99999,5" read from position 0 it becomes 6, where the 5 starts.
  file.position = scan.next;
  if (scan.status == NumberItems::ScanStatus::PastEnd) {
    fail("Input past end of file", where);
  }
  if (scan.status == NumberItems::ScanStatus::Overflow) {
    fail("Overflow", where);
  }
  return scan.value;
}

void close(Where) {
  closeQuietly();
}

bool isOpen() {
  return file.open;
}

void closeQuietly() noexcept {
  file = {};
}
} // namespace NumberFile
} // namespace rideo
