#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// The program's way to a PNG: libpng is in a plugin loaded at the first picture written,
// so a ride never maps it.
namespace PngWriter {
// As PngFile::write. Throws std::runtime_error with a plain reason, also when the plugin
// cannot be loaded.
void write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
} // namespace PngWriter
} // namespace rideo
