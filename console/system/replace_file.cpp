#include "console/system/replace_file.h"
#include "console/system/write_all.h"
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rideo {

namespace System {
namespace {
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

void replaceFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty())
    folder = ".";
  TemporaryFile temporary;
  // Appended piece by piece: GCC 12 at -O3 misreads "." + string as an overlapping copy.
  std::string hidden(".");
  hidden.append(path.filename().string()).append(".XXXXXX");
  std::string pattern = (folder / hidden).string();
  temporary.descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (temporary.descriptor < 0)
    throw ReplaceError(ReplaceStep::Create, errno);
  temporary.name = pattern;
  // mkstemp makes the file private; what we write is as readable as any other file the
  // rider makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(temporary.descriptor, 0666 & ~mask) != 0)
    throw ReplaceError(ReplaceStep::Create, errno);
  if (!writeAll(temporary.descriptor, data, size) || ::fsync(temporary.descriptor) != 0)
    throw ReplaceError(ReplaceStep::Write, errno);
  const int closed = ::close(temporary.descriptor);
  temporary.descriptor = -1;
  if (closed != 0)
    throw ReplaceError(ReplaceStep::Write, errno);
  if (::rename(temporary.name.c_str(), path.c_str()) != 0)
    throw ReplaceError(ReplaceStep::Rename, errno);
  temporary.renamed = true;
  // The rename itself reaches the disk with the folder's sync.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}
} // namespace System
} // namespace rideo
