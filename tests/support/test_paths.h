#pragma once
#include <filesystem>
#include <string>

namespace TestPaths {
// A fresh empty folder for one test; removed at exit of the test process.
std::filesystem::path freshFolder(const std::string& name);
// A fresh folder that holds our picture file, as the program needs at start.
std::filesystem::path folderWithPictures(const std::string& name);
// Makes `folder` the current directory while the guard lives.
struct InFolder {
  explicit InFolder(const std::filesystem::path& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  std::filesystem::path previous;
};
} // namespace TestPaths
