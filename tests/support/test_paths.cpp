#include "tests/support/test_paths.h"
#include <unistd.h>

namespace TestPaths {
std::filesystem::path freshFolder(const std::string& name) {
  auto folder =
      std::filesystem::temp_directory_path() / ("rideo-" + std::to_string(::getpid()) + "-" + name);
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
} // namespace TestPaths
