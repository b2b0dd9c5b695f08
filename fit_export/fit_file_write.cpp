/*
 * Hands the bytes to System::replaceFile and turns its ReplaceError into a std::runtime_error
 * whose text begins with the path.
 */
#include "fit_export/fit_file_write.h"
#include "console/system/replace_file.h"
#include <stdexcept>

namespace rideo {

void writeFileWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  try {
    System::replaceFile(path, bytes.data(), bytes.size());
  } catch (const System::ReplaceError& e) {
    throw std::runtime_error(path.string() + ": " + e.code().message());
  }
}
} // namespace rideo
