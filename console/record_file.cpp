/*
 * Keeps one file of fixed-length records open through a descriptor in the shared device state, and
 * reads and writes records at offsets worked out from their numbers. open fills that state last;
 * read, write and lock require it, and both ways of closing empty it before they sync or close the
 * descriptor. Flags left by open and write decide what a close must sync: the file after a write,
 * its folder after a creation.
 */
#include "console/record_file.h"
#include "console/device/device_state.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/os_errors.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace rideo {

namespace RecordFile {
namespace {
OpenRecordFile& file = Devices::state().recordFile;

// Non-blocking so that a pipe or device under the name cannot hang the open.
constexpr int OpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int MaxRecordLength = 32767;

// Tries without O_CREAT first, so that `created` can tell a new name from an existing file. A file
// that another program makes between the two calls also counts as created, which costs only an
// extra folder sync at close.
int openOrCreate(const std::string& name, bool& created) {
  created = false;
  int descriptor = ::open(name.c_str(), OpenFlags);
  if (descriptor < 0 && errno == ENOENT) {
    descriptor = ::open(name.c_str(), OpenFlags | O_CREAT, 0644);
    created = descriptor >= 0;
  }
  return descriptor;
}

int syncWithRetry(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A new file's name is only safe on the device once its folder is.
void syncFolderOf(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(name).parent_path();
  // A bare name has an empty parent path, which open would reject.
  if (folder.empty()) {
    folder = ".";
  }
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    syncWithRetry(descriptor);
    ::close(descriptor);
  }
}

void requireOpen(Where where) {
  if (file.descriptor < 0) {
    fail("Bad file number", where);
  }
}

void requireRecordNumber(std::int32_t recordNumber, Where where) {
  if (recordNumber < 1) {
    fail("Bad record number", where);
  }
}

// The kernel has no timed wait for a lock: it is tried again after pauses that double, as
// SQLite waits for its own, until the deadline.
constexpr std::chrono::milliseconds LongestLockPause{100};

// Errors that say this file system keeps no locks, rather than that someone holds one.
bool noLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

// Needs a number of at least 1. Record 1 starts at byte 0, and with a length of 128 record 3
// starts at (3 - 1) * 128 = 256. Both factors are cast first so that the product is computed as
// off_t.
off_t offsetOf(std::int32_t recordNumber) {
  return static_cast<off_t>(recordNumber - 1) * static_cast<off_t>(file.recordLength);
}
} // namespace

void open(std::string_view name, int recordLength, Where where) {
  if (Files::anyOpen()) {
    fail("File already open", where);
  }
  if (recordLength < 1 || recordLength > MaxRecordLength) {
    fail("Illegal function call", where);
  }
  std::string path(name);
  bool created = false;
  int descriptor = openOrCreate(path, created);
  if (descriptor < 0) {
    OsErrors::fail(errno, path, where);
  }
  Files::requireRegularFile(descriptor, path, where);
  // Set only after every check, so a refused file is not recorded as open.
  file = {descriptor, static_cast<std::size_t>(recordLength), path, false, created};
}

std::vector<std::uint8_t> read(std::int32_t recordNumber, Where where) {
  requireOpen(where);
  requireRecordNumber(recordNumber, where);
  std::vector<std::uint8_t> record(file.recordLength, 0);
  off_t offset = offsetOf(recordNumber);
  std::size_t got = 0;
  while (got < record.size()) {
    // pread may return fewer bytes than asked for, so each round goes on from what has arrived.
    // The offset is explicit, and no file position is shared between calls.
    ssize_t count = ::pread(file.descriptor, record.data() + got, record.size() - got,
                            offset + static_cast<off_t>(got));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      OsErrors::fail(errno, file.name, where);
    }
    if (count == 0) {
      break; // the end of the file: the rest stays zero
    }
    got += static_cast<std::size_t>(count);
  }
  return record;
}

void write(std::int32_t recordNumber, std::span<const std::uint8_t> record, Where where) {
  requireOpen(where);
  requireRecordNumber(recordNumber, where);
  if (record.size() != file.recordLength) {
    fail("Illegal function call", where);
  }
  off_t offset = offsetOf(recordNumber);
  // Set before the first byte goes out, so that a write failing halfway is still synced at close.
  file.written = true;
  std::size_t put = 0;
  while (put < record.size()) {
    ssize_t count = ::pwrite(file.descriptor, record.data() + put, record.size() - put,
                             offset + static_cast<off_t>(put));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      OsErrors::fail(errno, file.name, where);
    }
    if (count == 0) {
      fail("Disk full", where);
    }
    put += static_cast<std::size_t>(count);
  }
}

void lock(std::chrono::milliseconds wait, Where where) {
  requireOpen(where);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1);
  // Tried before the deadline is looked at, so a wait of zero still makes one attempt.
  while (::flock(file.descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR)
      continue;
    if (noLocksHere(error))
      return;
    if (error != EWOULDBLOCK)
      OsErrors::fail(error, file.name, where);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline)
      OsErrors::fail(EWOULDBLOCK, file.name, where);
    // The pause is cut to the time left. With a wait of 10 ms the pauses are about 1, 2, 4 and 3
    // ms, followed by a last attempt; longer waits level off at 100 ms.
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause = std::min<std::chrono::steady_clock::duration>(pause * 2, LongestLockPause);
  }
}

void close(Where where) {
  if (file.descriptor < 0) {
    return;
  }
  // The shared state is emptied first, so after a failure below the file counts as closed and a
  // second close does nothing.
  OpenRecordFile closing = std::exchange(file, {});
  if (closing.written && syncWithRetry(closing.descriptor) != 0) {
    // Kept because the close that follows may overwrite errno.
    int error = errno;
    ::close(closing.descriptor);
    OsErrors::fail(error, closing.name, where);
  }
  if (closing.created) {
    syncFolderOf(closing.name);
  }
  // After close the descriptor is gone even when it reports EINTR.
  if (::close(closing.descriptor) != 0 && errno != EINTR) {
    OsErrors::fail(errno, closing.name, where);
  }
}

bool isOpen() {
  return file.descriptor >= 0;
}

void closeQuietly() noexcept {
  if (file.descriptor < 0) {
    return;
  }
  OpenRecordFile closing = std::exchange(file, {});
  if (closing.written) {
    syncWithRetry(closing.descriptor);
  }
  if (closing.created) {
    // Building the folder's path can allocate and throw, which must not leave a noexcept function.
    try {
      syncFolderOf(closing.name);
    } catch (...) {
    }
  }
  ::close(closing.descriptor);
}
} // namespace RecordFile
} // namespace rideo
