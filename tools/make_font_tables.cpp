// Builds the program's 8x8 and 8x16 glyph tables, in code page 437 layout, from the
// console fonts of Debian's console-data, so the program itself reads no font file.
//
//   make_font_tables <folder of the .psf.gz fonts> <font_tables.cpp>
//
// Code page 865 has 437's layout but for three cells, which are taken from code page 850.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {
struct BadFont {
  std::string message;
};

std::vector<std::uint8_t> readGzip(const std::string& path) {
  gzFile file = ::gzopen(path.c_str(), "rb");
  if (!file)
    throw BadFont{"cannot read " + path + " (is console-data installed?)"};
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[8192];
  int got = 0;
  while ((got = ::gzread(file, buffer, sizeof buffer)) > 0)
    data.insert(data.end(), buffer, buffer + got);
  const bool failed = got < 0;
  ::gzclose(file);
  if (failed)
    throw BadFont{path + " is not a readable gzip file"};
  return data;
}

// The first 256 glyph bitmaps of a PSF1 font whose glyphs are `height` rows high.
std::vector<std::uint8_t> psfGlyphs(const std::string& path, int height) {
  const std::vector<std::uint8_t> data = readGzip(path);
  constexpr std::size_t Header = 4;
  const std::size_t size = 256u * height;
  if (data.size() < Header || data[0] != 0x36 || data[1] != 0x04)
    throw BadFont{path + " is not a PSF1 font"};
  if (data[3] != height)
    throw BadFont{path + " has glyphs " + std::to_string(data[3]) + " rows high, not " +
                  std::to_string(height)};
  if (data.size() < Header + size)
    throw BadFont{path + " holds fewer than 256 glyphs"};
  return {data.begin() + Header, data.begin() + Header + size};
}

struct Patch {
  int code;    // in code page 437
  int cp850At; // the same glyph in the code page 850 font
};
constexpr std::array<Patch, 3> Cp437Patches{{{0x9B, 0xBD}, {0x9D, 0xBE}, {0xAF, 0xAF}}};

std::vector<std::uint8_t> cp437Glyphs(const std::string& folder, int height) {
  const std::string size = "8x" + std::to_string(height);
  std::vector<std::uint8_t> glyphs = psfGlyphs(folder + "/cp865-" + size + ".psf.gz", height);
  const std::vector<std::uint8_t> cp850 = psfGlyphs(folder + "/cp850-" + size + ".psf.gz", height);
  for (const Patch& p : Cp437Patches)
    for (int row = 0; row < height; ++row)
      glyphs[p.code * height + row] = cp850[p.cp850At * height + row];
  return glyphs;
}

std::string hexByte(int value) {
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string tableSource(const std::string& name, int height,
                        const std::vector<std::uint8_t>& glyphs) {
  std::string text =
      "const std::array<Glyph8x" + std::to_string(height) + ", 256> FontTables::" + name + "{{\n";
  for (int code = 0; code < 256; ++code) {
    text += "    {{";
    for (int row = 0; row < height; ++row)
      text += (row > 0 ? ", " : "") + hexByte(glyphs[code * height + row]);
    text += "}}, // " + hexByte(code) + "\n";
  }
  return text + "}};\n";
}

void run(const std::string& folder, const std::string& outputPath) {
  std::string source = "// Made by make_font_tables from the console fonts in " + folder +
                       "; do not edit.\n#include \"console/glyphs/font_tables.h\"\n\n"
                       "namespace rideo {\n";
  source += tableSource("glyphs8x8", 8, cp437Glyphs(folder, 8));
  source += "\n" + tableSource("glyphs8x16", 16, cp437Glyphs(folder, 16));
  source += "} // namespace rideo\n";
  // Written whole or not at all, so a failed run leaves no table behind for the build.
  const std::string partPath = outputPath + ".part";
  {
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    out << source;
    if (!out.flush())
      throw BadFont{"cannot write " + partPath};
  }
  if (std::rename(partPath.c_str(), outputPath.c_str()) != 0)
    throw BadFont{"cannot write " + outputPath};
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_font_tables <font folder> <font_tables.cpp>\n";
    return 2;
  }
  try {
    run(argv[1], argv[2]);
  } catch (const BadFont& bad) {
    std::cerr << "make_font_tables: " << bad.message << "\n";
    return 1;
  }
  return 0;
}
