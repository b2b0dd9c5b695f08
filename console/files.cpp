/*
 * Tracks and closes whichever file is open across the two file kinds, and vets new descriptors.
 */
#include "console/files.h"
#include "console/fatal.h"
#include "console/number_file.h"
#include "console/os_errors.h"
#include "console/record_file.h"
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rideo {

namespace Files {
bool anyOpen() {
  return RecordFile::isOpen() || NumberFile::isOpen();
}

void closeAll() noexcept {
  RecordFile::closeQuietly();
  NumberFile::closeQuietly();
}

void requireRegularFile(int descriptor, const std::string& path, Where where) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    // Saved first, since close may overwrite errno. The descriptor is closed here because the fail
    // call does not return to the caller.
    const int error = errno;
    ::close(descriptor);
    OsErrors::fail(error, path, where);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    fail("Path/File access error", where);
  }
}
} // namespace Files
} // namespace rideo
