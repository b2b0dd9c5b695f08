#include "tests/support/test_paths.h"
#include <system_error>
#include <unistd.h>

namespace {
// One folder for all the folders of a test process, removed as the process ends. A
// child forked from it ends without taking the folder from its parent.
struct ProcessRoot {
  pid_t owner = ::getpid();
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("rideo-tests-" + std::to_string(owner));
  ProcessRoot() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ProcessRoot() {
    if (::getpid() != owner)
      return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ProcessRoot(const ProcessRoot&) = delete;
  ProcessRoot& operator=(const ProcessRoot&) = delete;
};

const std::filesystem::path& processRoot() {
  static const ProcessRoot root;
  return root.path;
}
} // namespace

namespace TestPaths {
std::filesystem::path freshFolder(const std::string& name) {
  const auto folder = processRoot() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

InFolder::InFolder(const std::filesystem::path& folder)
    : previous(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}
InFolder::~InFolder() {
  std::filesystem::current_path(previous);
}
std::filesystem::path folderWithPictures(const std::string& name) {
  std::filesystem::path folder = freshFolder(name);
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
  return folder;
}
} // namespace TestPaths
