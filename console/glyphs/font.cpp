#include "console/glyphs/font.h"
#include <array>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {
constexpr const char* FontFolder = "/usr/share/consolefonts/";

std::vector<std::uint8_t> readGzip(const std::string& path) {
  std::vector<std::uint8_t> data;
  gzFile file = ::gzopen(path.c_str(), "rb");
  if (!file)
    return data;
  std::uint8_t buffer[8192];
  int got = 0;
  while ((got = ::gzread(file, buffer, sizeof buffer)) > 0)
    data.insert(data.end(), buffer, buffer + got);
  ::gzclose(file);
  return data;
}

// The glyph bitmaps of a PSF1 font of 256 glyphs `height` rows high.
std::vector<std::uint8_t> psfGlyphs(const std::string& name, int height) {
  auto data = readGzip(FontFolder + name);
  const std::size_t header = 4;
  if (data.size() < header + 256u * height || data[0] != 0x36 || data[1] != 0x04 ||
      data[3] != height)
    throw std::runtime_error("the console font " + name + " is missing");
  return {data.begin() + header, data.begin() + header + 256 * height};
}

// The code page 865 and 850 fonts share code page 437's layout but for these cells.
struct Patch {
  std::uint8_t code;    // in code page 437
  std::uint8_t cp850At; // the same glyph in the code page 850 font
};
constexpr std::array<Patch, 3> Cp437Patches{{{0x9B, 0xBD}, {0x9D, 0xBE}, {0xAF, 0xAF}}};

template <std::size_t Height> std::array<std::array<std::uint8_t, Height>, 256> loadSet() {
  const std::string size = "8x" + std::to_string(Height);
  auto base = psfGlyphs("cp865-" + size + ".psf.gz", Height);
  auto patch = psfGlyphs("cp850-" + size + ".psf.gz", Height);
  std::array<std::array<std::uint8_t, Height>, 256> glyphs{};
  for (int code = 0; code < 256; ++code)
    for (std::size_t row = 0; row < Height; ++row)
      glyphs[code][row] = base[code * Height + row];
  for (const Patch& p : Cp437Patches)
    for (std::size_t row = 0; row < Height; ++row)
      glyphs[p.code][row] = patch[p.cp850At * Height + row];
  return glyphs;
}
} // namespace

namespace Font {
const Glyph8x8& glyph8x8(std::uint8_t code) {
  static const auto glyphs = loadSet<8>();
  return glyphs[code];
}
const Glyph8x16& glyph8x16(std::uint8_t code) {
  static const auto glyphs = loadSet<16>();
  return glyphs[code];
}
} // namespace Font
