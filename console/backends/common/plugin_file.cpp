/*
 * Finds a plugin relative to the running executable, loads it and calls its entry function, giving
 * the entry's pointer or an error text. The first candidate that exists decides: if it fails to
 * load, the second is not tried.
 */
#include "console/backends/common/plugin_file.h"
#include <climits>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace {
// Beside the executable in the build folder; where the install puts it otherwise.
constexpr const char* InstalledFolder = "../lib/rideometrics/";

std::string executableFolder() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink adds no terminator, so the text is built from its length.
  if (n <= 0)
    return {};
  std::string path(exe, static_cast<std::size_t>(n));
  // Keeps the last slash, so names can be appended: /usr/bin/game gives /usr/bin/.
  return path.substr(0, path.rfind('/') + 1);
}
} // namespace

namespace PluginFile {
LoadedPlugin load(const char* file, const char* symbol) {
  const std::string folder = executableFolder();
  if (folder.empty())
    return {nullptr,
            "the program's own folder is unknown, so " + std::string(file) + " cannot be found"};
  const std::string candidates[] = {folder + file, folder + InstalledFolder + file};
  for (const std::string& path : candidates) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
      continue;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin)
      return {nullptr, ::dlerror()};
    using Entry = const void* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(plugin, symbol));
    if (!entry)
      return {nullptr, ::dlerror()};
    // The library stays open, so pointers into it remain valid.
    return {entry(), {}};
  }
  return {nullptr, std::string(file) + " is neither in " + folder + " nor in " +
                       std::filesystem::path(folder + InstalledFolder).lexically_normal().string()};
}
} // namespace PluginFile
