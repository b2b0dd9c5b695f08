#include "console/os_errors.h"
#include "console/fatal.h"
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace rideo {

namespace OsErrors {
namespace {
// A missing name is "File not found" only when its folder is there to look in. A folder
// removed while the program stands in it can still be looked at, but it has no links left.
std::string missingName(std::string_view path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  struct stat status {};
  const bool there =
      ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_nlink > 0;
  return there ? "File not found" : "Path not found";
}
} // namespace

std::string messageFor(int error, std::string_view path) {
  switch (error) {
  case ENOENT:
    return missingName(path);
  case ENOTDIR:
    return "Path not found";
  case EMFILE:
  case ENFILE:
    return "Too many files";
  // Another holder of the file is in the way: the locked or shared case.
  case EAGAIN:
#if EWOULDBLOCK != EAGAIN
  case EWOULDBLOCK:
#endif
  case ETXTBSY:
  case EBUSY:
    return "Permission denied";
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return "Disk full";
  case EIO:
    return "Disk-media error";
  case ENXIO:
  case ENODEV:
#ifdef ENOMEDIUM
  case ENOMEDIUM:
#endif
    return "Disk not ready";
  // EACCES, EPERM, EROFS, EISDIR, ELOOP, ENAMETOOLONG and the rest: refused.
  default:
    return "Path/File access error";
  }
}

void fail(int error, std::string_view path, Where where) {
  rideo::fail(messageFor(error, path), where);
}
} // namespace OsErrors
} // namespace rideo
