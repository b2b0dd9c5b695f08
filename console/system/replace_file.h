#pragma once
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace rideo {

namespace System {
// Which step of a replacement failed, for the caller's own words.
enum class ReplaceStep { Create, Write, Rename };

struct ReplaceError : std::system_error {
  ReplaceError(ReplaceStep failed, int error)
      : std::system_error(error, std::generic_category()), step(failed) {}
  ReplaceStep step;
};

// Replaces the file at `path` whole or not at all: the bytes go to a fresh private name in
// the same folder, reach the disk, and take the file's name by a rename that reaches the
// disk with the folder. The file gets the mode a new file of the user's gets. Throws
// ReplaceError, leaving no temporary file behind.
void replaceFile(const std::filesystem::path& path, const void* data, std::size_t size);
} // namespace System
} // namespace rideo
