/*
 * Finds a plugin file beside the executable or in the install folder, maps it and calls its entry
 * symbol. The outcome comes back as a LoadedPlugin, with either the entry pointer or a reason.
 */
#include "console/plugin_file.h"
#include "console/executable_path.h"
#include <dlfcn.h>
#include <filesystem>

namespace {
// Beside the executable in the build folder; where the install puts it otherwise.
constexpr const char* InstalledFolder = "../lib/rideometrics/";
} // namespace

namespace PluginFile {
LoadedPlugin load(const char* file, const char* symbol) {
  const std::string exe = System::executablePath();
  if (exe.empty())
    return {nullptr,
            "the program's own folder is unknown, so " + std::string(file) + " cannot be found",
            nullptr, true};
  // The slash stays: "/a/bin/x" gives "/a/bin/".
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  const std::string candidates[] = {folder + file, folder + InstalledFolder + file};
  for (const std::string& path : candidates) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
      continue;
    void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A file that exists but does not load ends the search; the second folder is not tried.
    if (!plugin)
      return {nullptr, ::dlerror()};
    using Entry = const void* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(plugin, symbol));
    if (!entry) {
      // Copied before dlclose(), which may replace the message.
      std::string why = ::dlerror();
      ::dlclose(plugin);
      return {nullptr, why};
    }
    // The library stays mapped because the entry pointer may lead into it.
    return {entry(), {}, plugin};
  }
  return {nullptr,
          std::string(file) + " is neither in " + folder + " nor in " +
              std::filesystem::path(folder + InstalledFolder).lexically_normal().string(),
          nullptr, true};
}
} // namespace PluginFile
