#pragma once
#include "console/system/plugin_file.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace rideo;

// Plugins as another build would have made them: a copy of this build's, its identity
// changed in place.
namespace OtherBuild {
enum class Difference { Hash, RuntimeLink };

// This build's identity with another hash, or with the C++ runtime linked the other way.
inline std::string identity(Difference difference) {
  std::string id = PluginFile::ThisBuild;
  if (difference == Difference::Hash) {
    const std::size_t hash = id.find(", build ") + 8;
    for (std::size_t i = hash; i < hash + 16; ++i)
      id[i] = id[i] == '0' ? '1' : '0';
  } else if (const std::size_t at = id.find(" static "); at != std::string::npos) {
    id.replace(at, 8, " shared ");
  } else {
    id.replace(id.find(" shared "), 8, " static ");
  }
  return id;
}

// A copy at `to` of this build's plugin `file` (as "rideometrics-sdl.so") that names the
// build `id`, of the same length as this build's.
inline void copyPlugin(const std::string& file, const std::filesystem::path& to,
                       const std::string& id) {
  std::ifstream in(std::string(RIDEO_PLUGIN_FOLDER) + file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string ours(PluginFile::ThisBuild, std::strlen(PluginFile::ThisBuild) + 1);
  const std::size_t at = bytes.find(ours);
  if (at == std::string::npos || id.size() + 1 != ours.size())
    throw std::runtime_error(file + " does not hold this build's identity");
  bytes.replace(at, id.size(), id);
  std::ofstream(to, std::ios::binary) << bytes;
}
} // namespace OtherBuild
