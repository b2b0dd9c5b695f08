/*
 * Makes the folder on the first call and enters it on every call; the static object removes it at
 * exit.
 */
#include "bench/play_folder.h"
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rideo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      std::abort();
    // mkdtemp has written the real name over the X's in `pattern`, so the path is taken only now.
    path = pattern;
    std::filesystem::copy_file(RIDEO_PICTURE_FILE, path / "spinloge.pic");
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
} // namespace

namespace PlayFolder {
const std::filesystem::path& enter() {
  static Folder folder;
  std::filesystem::current_path(folder.path);
  return folder.path;
}
} // namespace PlayFolder
