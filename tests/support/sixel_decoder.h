/*
 * Decodes sixel data in one pass, with a current colour, a column and a band six pixels high as
 * its state. The raster attributes size the pixel grid and must come before the first sixel, since
 * plot() drops whatever falls outside the grid. Colours are written as they stand at that moment,
 * so redefining a register later leaves earlier pixels alone.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A sixel image read back to its pixels, for comparing with what was meant to be shown.
struct SixelImage {
  int width = 0; // from the raster attributes
  int height = 0;
  // 0xRRGGBB, colours scaled back from percent; -1 where no sixel set the pixel.
  std::vector<std::int32_t> pixels;
  std::int32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

namespace SixelDecoder {
// The first sixel image (ESC P ... q ... ESC \) in `bytes`.
inline std::optional<SixelImage> decode(std::string_view bytes) {
  std::size_t start = bytes.find("\x1bP");
  if (start == std::string_view::npos)
    return std::nullopt;
  std::size_t q = bytes.find('q', start);
  std::size_t end = bytes.find("\x1b\\", start);
  if (q == std::string_view::npos || end == std::string_view::npos || q > end)
    return std::nullopt;
  std::string_view data = bytes.substr(q + 1, end - q - 1);
  std::size_t i = 0;
  // Reads digits at i and stops at the first other byte; no digits give 0.
  auto number = [&] {
    int value = 0;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9')
      value = value * 10 + (data[i++] - '0');
    return value;
  };
  // Holds at least one value, so v[0] exists even after a bare '#'.
  auto numbers = [&] {
    std::vector<int> values{number()};
    while (i < data.size() && data[i] == ';') {
      ++i;
      values.push_back(number());
    }
    return values;
  };
  SixelImage image;
  std::vector<std::int32_t> registers(256, 0);
  std::int32_t colour = 0;
  int x = 0, band = 0;
  // Bit 0 is the top pixel: bit 3 in band 2 is row 15. Clear bits keep earlier colours, and x
  // advances even when nothing is drawn.
  auto plot = [&](int sixel, int count) {
    for (int k = 0; k < count; ++k, ++x)
      for (int bit = 0; bit < 6; ++bit)
        if (sixel & (1 << bit)) {
          const int y = band * 6 + bit;
          if (x < image.width && y < image.height)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
        }
  };
  while (i < data.size()) {
    const char c = data[i];
    if (c == '"') {
      ++i;
      std::vector<int> v = numbers();
      if (v.size() >= 4) {
        // "1;1;16;12 makes a grid 16 wide and 12 high.
        image.width = v[2];
        image.height = v[3];
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
      }
    } else if (c == '#') {
      ++i;
      std::vector<int> v = numbers();
      const int n = v[0] & 255;
      if (v.size() >= 5 && v[1] == 2) {
        // Rounds to nearest: 50 percent gives 12800 / 100 = 128.
        auto channel = [](int percent) { return (percent * 255 + 50) / 100; };
        registers[n] = channel(v[2]) << 16 | channel(v[3]) << 8 | channel(v[4]);
      }
      // A bare #5 only selects; #5;2;100;0;0 first sets register 5 to 0xFF0000.
      colour = registers[n];
    } else if (c == '!') {
      ++i;
      const int count = number();
      // !10~ draws ten columns of 63, all six bits set.
      if (i < data.size())
        plot(data[i++] - '?', count);
    } else if (c == '$') {
      ++i;
      // Back to the left edge in the same band, so another colour can be laid over it.
      x = 0;
    } else if (c == '-') {
      ++i;
      x = 0;
      ++band;
    } else if (c >= '?' && c <= '~') {
      ++i;
      plot(c - '?', 1);
    } else {
      ++i;
    }
  }
  return image;
}
} // namespace SixelDecoder
