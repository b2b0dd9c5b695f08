// Draws the program's icon, the first rider frame of the picture file, as a PNG of each
// size asked for: transparent around the rider, on its pixels' colours as the course
// shows them.
//
//   make_icons <spinloge.pic> <output folder> <size>...
//
// Writes <output folder>/rideometrics-<size>.png for each size.
//
//   make_icons --table <spinloge.pic> <output.cpp> <size>
//
// Writes the icon of one size as the window's table of 0xAARRGGBB pixels instead.
#include "console/backends/common/palette.h"
#include "console/image_block.h"
#include "console/png/png_file.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace rideo;

namespace {
// The drawing's wheels are round in its own pixels, so the icon keeps them square.
constexpr int PixelHeight = 1;

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> values; // row by row, 0 transparent
};

struct Failure {
  std::string message;
};

std::vector<int> readWords(const std::string& path) {
  std::ifstream in(path);
  if (!in)
    throw Failure{"cannot read " + path};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream items(text);
  std::vector<int> words;
  for (int word; items >> word;)
    words.push_back(word);
  return words;
}

// The first image block of the file.
Frame firstFrame(const std::vector<int>& words) {
  if (words.size() < 2 || words[0] <= 0 || words[1] <= 0)
    throw Failure{"no frame in the picture file"};
  std::vector<std::int16_t> block;
  for (const int word : words)
    block.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(word)));
  const std::optional<ImageBlock::Size> size = ImageBlock::sizeOf(block);
  if (!size)
    throw Failure{"the first frame is cut short"};
  Frame frame{size->width, size->height, {}};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      frame.values.push_back(ImageBlock::valueAt(block, x, y));
  return frame;
}

// The frame is put onto the blue course with exclusive-or: value v shows colour v xor 1.
std::array<double, 4> shownColour(std::uint8_t value) {
  if (value == 0)
    return {0, 0, 0, 0};
  const Rgb rgb = Palette[static_cast<std::size_t>(value ^ 1)];
  return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0, 1.0};
}

// Each icon pixel averages the frame's area under it (premultiplied by coverage), the
// frame centred and as large as the square allows.
std::vector<std::uint8_t> drawIcon(const Frame& frame, int size) {
  const double tallest = std::max(frame.width, frame.height * PixelHeight);
  const double scale = size / tallest; // icon pixels per frame column
  const double drawnWidth = frame.width * scale;
  const double drawnHeight = frame.height * PixelHeight * scale;
  const double left = (size - drawnWidth) / 2, top = (size - drawnHeight) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The icon pixel in frame coordinates.
      const double x0 = (x - left) / scale, x1 = (x + 1 - left) / scale;
      const double y0 = (y - top) / scale / PixelHeight, y1 = (y + 1 - top) / scale / PixelHeight;
      std::array<double, 4> sum{};
      double area = 0;
      for (int fy = std::max(0, int(y0)); fy < frame.height && fy < y1; ++fy)
        for (int fx = std::max(0, int(x0)); fx < frame.width && fx < x1; ++fx) {
          const double w = (std::min<double>(fx + 1, x1) - std::max<double>(fx, x0)) *
                           (std::min<double>(fy + 1, y1) - std::max<double>(fy, y0));
          if (w <= 0)
            continue;
          const auto c = shownColour(frame.values[static_cast<std::size_t>(fy * frame.width + fx)]);
          for (int i = 0; i < 3; ++i)
            sum[static_cast<std::size_t>(i)] += c[static_cast<std::size_t>(i)] * c[3] * w;
          sum[3] += c[3] * w;
          area += w;
        }
      const std::size_t at = static_cast<std::size_t>((y * size + x) * 4);
      const double full = (x1 - x0) * (y1 - y0);
      if (area <= 0 || sum[3] <= 0)
        continue;
      for (int i = 0; i < 3; ++i)
        rgba[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(sum[static_cast<std::size_t>(i)] / sum[3] * 255 + 0.5);
      rgba[at + 3] = static_cast<std::uint8_t>(std::min(1.0, sum[3] / full) * 255 + 0.5);
    }
  return rgba;
}

} // namespace

// The window sets its icon from this table (console/backends/sdl/window_icon.h).
void writeTable(const Frame& frame, int size, const std::string& path) {
  const std::vector<std::uint8_t> rgba = drawIcon(frame, size);
  std::ofstream out(path);
  out << "// Drawn by make_icons from the first rider frame.\n"
         "#include \"console/backends/sdl/window_icon.h\"\n\n"
         "namespace rideo {\n"
         "const int WindowIconSize = "
      << size << ";\nconst std::uint32_t WindowIconPixels[] = {";
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const std::uint32_t argb = std::uint32_t{rgba[i + 3]} << 24 | std::uint32_t{rgba[i]} << 16 |
                               std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2];
    char text[16];
    std::snprintf(text, sizeof text, "%s0x%08x,", i % 32 == 0 ? "\n  " : " ", argb);
    out << text;
  }
  out << "\n};\n} // namespace rideo\n";
  if (!out)
    throw Failure{"cannot write " + path};
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--table") {
    try {
      const int size = std::atoi(argv[4]);
      if (size < 1 || size > 256)
        throw Failure{std::string("bad size ") + argv[4]};
      writeTable(firstFrame(readWords(argv[2])), size, argv[3]);
    } catch (const Failure& failure) {
      std::cerr << "make_icons: " << failure.message << "\n";
      return 1;
    }
    return 0;
  }
  if (argc < 4) {
    std::cerr << "usage: make_icons <spinloge.pic> <output folder> <size>...\n";
    return 2;
  }
  try {
    const Frame frame = firstFrame(readWords(argv[1]));
    for (int i = 3; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 1024)
        throw Failure{std::string("bad size ") + argv[i]};
      PngFile::writeRgba(std::string(argv[2]) + "/rideometrics-" + argv[i] + ".png", size, size,
                         drawIcon(frame, size));
    }
  } catch (const Failure& failure) {
    std::cerr << "make_icons: " << failure.message << "\n";
    return 1;
  } catch (const std::runtime_error& error) {
    std::cerr << "make_icons: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
