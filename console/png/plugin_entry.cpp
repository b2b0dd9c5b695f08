/*
 * Exports a function with C linkage that returns a constant table, whose write call runs
 * PngFile::write and turns its exceptions into false and a reason.
 */
#include "console/png/png_file.h"
#include "console/png_plugin_api.h"
#include <exception>
#include <vector>

namespace rideo {

namespace {
bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
           std::string& why) noexcept {
  // The function is noexcept, so an exception leaving it would end the program.
  try {
    PngFile::write(path, width, height, rgb);
    return true;
  } catch (const std::exception& error) {
    why = error.what();
  } catch (...) {
    why = "cannot write " + path;
  }
  return false;
}

constexpr PngPluginEntry Entry{{PluginFile::ThisBuild}, &write};
} // namespace

extern "C" __attribute__((visibility("default"))) const PngPluginEntry* rideometricsPngPlugin() {
  return &Entry;
}
} // namespace rideo
