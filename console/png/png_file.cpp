/*
 * Encodes a picture to PNG bytes wholly in memory and only then puts them in place of the named
 * file, so a picture that cannot be encoded leaves an existing file untouched. The two public
 * calls differ only in the pixel format, which sets how many bytes the buffer must hold.
 */
#include "console/png/png_file.h"
#include "console/system/replace_file.h"
#include <cerrno>
#include <cstring>
#include <png.h>
#include <stdexcept>

namespace rideo {

namespace PngFile {
namespace {
std::runtime_error failure(const std::string& what, const std::string& path, int error) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// libpng's simplified interface reports its errors in the image record, so no longjmp
// crosses our frames.
std::vector<std::uint8_t> encode(const std::string& path, int width, int height,
                                 std::uint32_t format, const std::vector<std::uint8_t>& pixels) {
  // Checked before the casts below, which would turn a negative size into a huge unsigned one.
  if (width <= 0 || height <= 0)
    throw std::runtime_error("cannot write " + path + ": no pixels in a " + std::to_string(width) +
                             "x" + std::to_string(height) + " picture");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // libpng gets only a pointer, so a shorter buffer would be read past its end. A 10x2 RGB picture
  // needs exactly 10 * 2 * 3 = 60 bytes.
  if (pixels.size() != PNG_IMAGE_SIZE(image))
    throw std::runtime_error("cannot write " + path + ": " + std::to_string(pixels.size()) +
                             " bytes for a " + std::to_string(width) + "x" +
                             std::to_string(height) + " picture");
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size it needs; the second call then fills a buffer
  // of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("cannot encode " + path + ": " + image.message);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("cannot encode " + path + ": " + image.message);
  out.resize(size);
  return out;
}

void replace(const std::string& path, const std::vector<std::uint8_t>& png) {
  try {
    System::replaceFile(path, png.data(), png.size());
  } catch (const System::ReplaceError& e) {
    // The step that failed picks the wording; the system's error text follows the path.
    const char* what = e.step == System::ReplaceStep::Create  ? "cannot create"
                       : e.step == System::ReplaceStep::Write ? "cannot write"
                                                              : "cannot replace";
    throw failure(what, path, e.code().value());
  }
}
} // namespace

void write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  replace(path, encode(path, width, height, PNG_FORMAT_RGB, rgb));
}

void writeRgba(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba) {
  replace(path, encode(path, width, height, PNG_FORMAT_RGBA, rgba));
}
} // namespace PngFile
} // namespace rideo
