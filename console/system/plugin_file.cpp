/*
 * Finds a plugin's shared library, opens it, calls its entry point and hands back the table only
 * when the build id in it equals the program's. load() looks in the folder set by loadFrom()
 * alone, or else beside the executable and then in the install folder; open() does the rest. The
 * first file that exists decides: if it fails to open, no other place is tried. Failures come back
 * as text in LoadedPlugin, with absent set when no file was found.
 */
#include "console/system/plugin_file.h"
#include "console/system/executable_path.h"
#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace rideo {

#if !defined(RIDEO_BUILD_ID) || !defined(RIDEO_CXX_RUNTIME_LINK)
#error "RIDEO_BUILD_ID and RIDEO_CXX_RUNTIME_LINK come from the build (cmake/plugins.cmake)"
#endif

// Two steps are needed because # does not expand its argument: the outer macro expands it first,
// so that the number is quoted and not the macro's name.
#define RIDEO_TEXT_OF(x) #x
#define RIDEO_TEXT(x) RIDEO_TEXT_OF(x)
#if defined(__GLIBCXX__)
#define RIDEO_CXX_RUNTIME                                                                          \
  RIDEO_CXX_RUNTIME_LINK " libstdc++ " RIDEO_TEXT(_GLIBCXX_RELEASE) " " RIDEO_TEXT(__GLIBCXX__)
#elif defined(_LIBCPP_VERSION)
#define RIDEO_CXX_RUNTIME RIDEO_CXX_RUNTIME_LINK " libc++ " RIDEO_TEXT(_LIBCPP_VERSION)
#else
#define RIDEO_CXX_RUNTIME RIDEO_CXX_RUNTIME_LINK " C++ runtime"
#endif

namespace {
// Beside the executable in the build folder; where the install puts it otherwise.
constexpr const char* InstalledFolder = "../lib/rideometrics/";

std::string& fixedFolder() {
  static std::string folder;
  return folder;
}

LoadedPlugin open(const std::string& path, const char* symbol) {
  void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!plugin)
    return {nullptr, ::dlerror()};
  using Entry = const void* (*)();
  auto entry = reinterpret_cast<Entry>(::dlsym(plugin, symbol));
  if (!entry) {
    // Copied before dlclose, since a later dl call may overwrite dlerror's text.
    std::string why = ::dlerror();
    ::dlclose(plugin);
    return {nullptr, why};
  }
  const void* table = entry();
  const char* build = table ? static_cast<const PluginBuild*>(table)->id : nullptr;
  if (!build || std::strcmp(build, PluginFile::ThisBuild) != 0) {
    // The message is built before dlclose because build may point into the library's memory, which
    // closing can unmap.
    std::string why = std::filesystem::path(path).lexically_normal().string() +
                      " is from another build (its build: " + (build ? build : "none named") +
                      "; the program's: " + PluginFile::ThisBuild + ")";
    ::dlclose(plugin);
    return {nullptr, why};
  }
  return {table, {}, plugin};
}
} // namespace

namespace PluginFile {
const char ThisBuild[] = RIDEO_BUILD_ID " with " RIDEO_CXX_RUNTIME;

LoadedPlugin load(const char* file, const char* symbol) {
  if (const std::string& folder = fixedFolder(); !folder.empty()) {
    const std::string path = folder + file;
    std::error_code error;
    if (std::filesystem::exists(path, error))
      return open(path, symbol);
    return {nullptr, std::string(file) + " is not in " + folder, nullptr, true};
  }
  const std::string exe = System::executablePath();
  if (exe.empty())
    return {nullptr,
            "the program's own folder is unknown, so " + std::string(file) + " cannot be found",
            nullptr, true};
  // The slash is kept, so file names can be appended directly: /a/b/ride gives /a/b/.
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  const std::string candidates[] = {folder + file, folder + InstalledFolder + file};
  for (const std::string& path : candidates) {
    std::error_code error;
    if (std::filesystem::exists(path, error))
      return open(path, symbol);
  }
  return {nullptr,
          std::string(file) + " is neither in " + folder + " nor in " +
              std::filesystem::path(folder + InstalledFolder).lexically_normal().string(),
          nullptr, true};
}

void loadFrom(std::string folder) {
  fixedFolder() = std::move(folder);
}
} // namespace PluginFile
} // namespace rideo
