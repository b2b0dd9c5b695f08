/*
 * Passes a picture to the PNG plugin, loaded by the first call and kept for later ones, and throws
 * when the load or the write fails.
 */
#include "console/png_writer.h"
#include "console/png_plugin_api.h"
#include "console/system/plugin_file.h"
#include <stdexcept>

namespace rideo {

namespace {
constinit OncePlugin<PngPluginEntry> pngPlugin(PngPluginFile, PngPluginSymbol);
} // namespace

namespace PngWriter {
void write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  const PngPluginEntry* plugin = pngPlugin.entry();
  if (!plugin) {
    // The reason is given out once, so later writes after a failed load use the general text.
    const std::string why = pngPlugin.takeFailure();
    throw std::runtime_error("cannot write " + path + ": " +
                             (why.empty() ? std::string("the PNG plugin did not load") : why));
  }
  std::string why;
  if (!plugin->write(path, width, height, rgb, why))
    throw std::runtime_error(why);
}
} // namespace PngWriter
} // namespace rideo
