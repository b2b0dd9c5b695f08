#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

namespace PngFile {
// Writes an 8-bit RGB picture (rows top to bottom, 3 bytes a pixel) through libpng, to a
// temporary name beside `path` and renamed over it, so a reader sees the old file or the
// new one whole. Throws std::runtime_error with a plain reason (the file and why) on any
// failure and leaves no temporary file.
void write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// The same for 8-bit RGBA (4 bytes a pixel, alpha not premultiplied), for pictures with
// transparent parts such as icons.
void writeRgba(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba);
} // namespace PngFile
} // namespace rideo
