/*
 * Finds, fills and enters the per-user data folder. The results of locate and pictureSources serve
 * as arguments to enter, which makes the folder, copies the picture in if it is absent, and
 * changes directory last. Failures travel back as one-line texts, where an empty string from the
 * helpers means success.
 */
#include "console/home_folder.h"
#include "console/system/write_all.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rideo {

namespace HomeFolder {
namespace {
// A null pointer, as getenv gives for an unset variable, counts as not absolute.
bool isAbsolute(const char* path) {
  return path && path[0] == '/';
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string because(const std::string& what, const std::string& path, int error) {
  return what + " '" + path + "': " + std::strerror(error);
}

// mkdir -p, leaving the modes of the folders already there alone.
std::string makeFolders(const std::string& folder) {
  // The search starts at 1 to skip the root slash. For /a/b it makes /a, then finds no further
  // slash and makes /a/b as the last part.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return because("cannot make the folder", part, errno);
    if (slash == std::string::npos)
      break;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the final path is checked
  // to be a folder.
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0)
    return because("cannot make the folder", folder, errno);
  if (!S_ISDIR(status.st_mode))
    return because("cannot make the folder", folder, ENOTDIR);
  return {};
}

// A readable regular file, or -1.
int openSource(const std::string& source) {
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the type is checked only
  // afterwards, on the open descriptor.
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat status {};
  if (from >= 0 && (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode))) {
    ::close(from);
    return -1;
  }
  return from;
}

// Copies `from` to `target` only where no file of that name is there, whatever it is.
std::string seed(int from, const std::string& target) {
  // O_EXCL makes the test and the creation one step, so an existing file is never overwritten.
  // Finding one counts as success.
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (to < 0)
    return errno == EEXIST ? std::string() : because("cannot write", target, errno);
  char buffer[8192];
  int error = 0;
  for (;;) {
    // Cleared so that a failure that sets no errno is reported as EIO and not as some older error.
    errno = 0;
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0 || (count > 0 && !System::writeAll(to, buffer, static_cast<std::size_t>(count))))
      error = errno ? errno : EIO;
    if (count <= 0 || error)
      break;
  }
  // Some file systems report a failed write only at close; an earlier error takes precedence.
  if (::close(to) != 0 && !error)
    error = errno;
  // A partial copy must go, or the next run would find the name taken and keep it.
  if (error) {
    ::unlink(target.c_str());
    return because("cannot write", target, error);
  }
  return {};
}
} // namespace

std::string locate(const char* xdgDataHome, const char* home) {
  if (isAbsolute(xdgDataHome))
    return std::string(xdgDataHome) + "/rideometrics";
  if (isAbsolute(home))
    return std::string(home) + "/.local/share/rideometrics";
  return {};
}

std::vector<std::string> pictureSources(const std::string& executable,
                                        const std::string& pictureFile) {
  const std::string folder = folderOf(executable);
  // A program directly under the root, such as /prog, also has an empty folder, but its paths
  // still work because they begin with a slash.
  if (folder.empty() && executable.empty())
    return {};
  return {folder + "/../share/rideometrics/" + pictureFile, folder + "/" + pictureFile};
}

std::optional<std::string> enter(const std::string& folder, const std::string& pictureFile,
                                 const std::vector<std::string>& pictureSources) {
  if (std::string made = makeFolders(folder); !made.empty())
    return made;
  const std::string target = folder + "/" + pictureFile;
  for (const std::string& source : pictureSources) {
    const int from = openSource(source);
    // An unreadable source is passed over, and having none at all is not a failure: the folder is
    // still entered, without a new picture.
    if (from < 0)
      continue;
    const std::string seeded = seed(from, target);
    ::close(from);
    if (!seeded.empty())
      return seeded;
    // Only the first readable source is used, even when the target already existed.
    break;
  }
  // Comes last, so relative source paths are still resolved against the starting directory.
  if (::chdir(folder.c_str()) != 0)
    return because("cannot enter the folder", folder, errno);
  return std::nullopt;
}
} // namespace HomeFolder
} // namespace rideo
