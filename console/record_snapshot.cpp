/*
 * Reads a file from its start into one buffer, up to a given number of records, and cuts the bytes
 * into records. It uses a descriptor of its own, and a system call that fails is reported in the
 * result's error text instead of ending in a fatal report.
 */
#include "console/record_snapshot.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rideo {

namespace RecordSnapshot {
namespace {
// Non-blocking so that a pipe or device under the name cannot hang the open.
constexpr int OpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot read '" + path + "': " + reason;
}

// Not even the access time moves where the owner reads; others may not ask for that.
int openForReading(const std::string& path) {
  int descriptor = ::open(path.c_str(), OpenFlags | O_NOATIME);
  if (descriptor < 0 && errno == EPERM)
    descriptor = ::open(path.c_str(), OpenFlags);
  return descriptor;
}

// Closes the descriptor on every way out of read. It is made only after the open succeeded, so it
// never holds a negative value.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};
} // namespace

StoredRecords read(const std::string& path, int recordLength, int maxRecords) {
  StoredRecords stored;
  const int descriptor = openForReading(path);
  if (descriptor < 0) {
    // A missing file is no error: the result has neither records nor a reason.
    if (errno != ENOENT)
      stored.error = failure(path, std::strerror(errno));
    return stored;
  }
  const Descriptor held{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    stored.error = failure(path, std::strerror(errno));
    return stored;
  }
  if (!S_ISREG(status.st_mode)) {
    stored.error = failure(path, S_ISDIR(status.st_mode) ? "it is a folder" : "not a regular file");
    return stored;
  }

  const std::size_t length = static_cast<std::size_t>(recordLength);
  // Starts as zeros, which later pad a short last record. The size is a multiple of the length, so
  // cutting never runs past the end.
  std::vector<std::uint8_t> bytes(length * static_cast<std::size_t>(maxRecords));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t count = ::read(descriptor, bytes.data() + got, bytes.size() - got);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      // Records are cut only after the loop, so a failed read gives none, even if some bytes
      // arrived.
      stored.error = failure(path, std::strerror(errno));
      return stored;
    }
    if (count == 0)
      break;
    got += static_cast<std::size_t>(count);
  }
  // With a length of 4 and 10 bytes read, records start at 0, 4 and 8; the last has 2 bytes of the
  // file and 2 zeros.
  for (std::size_t at = 0; at < got; at += length)
    stored.records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  return stored;
}
} // namespace RecordSnapshot
} // namespace rideo
