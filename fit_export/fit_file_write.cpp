#include "fit_export/fit_file_write.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
[[noreturn]] void failWith(const std::filesystem::path& path, int error) {
  throw std::runtime_error(path.string() + ": " + std::strerror(error));
}

struct TemporaryFile {
  std::string name;
  int descriptor = -1;
  bool renamed = false;
  ~TemporaryFile() {
    if (descriptor >= 0)
      ::close(descriptor);
    if (!renamed && !name.empty())
      ::unlink(name.c_str());
  }
};
} // namespace

void writeFileWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty())
    folder = ".";
  TemporaryFile temporary;
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  temporary.descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (temporary.descriptor < 0)
    failWith(path, errno);
  temporary.name = pattern;
  // mkstemp makes the file private; an exported file is as readable as any other the
  // rider makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(temporary.descriptor, 0666 & ~mask) != 0)
    failWith(path, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(temporary.descriptor, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      failWith(path, errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(temporary.descriptor) != 0)
    failWith(path, errno);
  const int closed = ::close(temporary.descriptor);
  temporary.descriptor = -1;
  if (closed != 0)
    failWith(path, errno);
  if (::rename(temporary.name.c_str(), path.c_str()) != 0)
    failWith(path, errno);
  temporary.renamed = true;
  // The rename itself reaches the disk with the folder's sync.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}
