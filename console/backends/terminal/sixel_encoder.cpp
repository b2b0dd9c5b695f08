#include "console/backends/terminal/sixel_encoder.h"
#include "console/backends/common/palette.h"
#include <array>

namespace rideo {

namespace {
void run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}
} // namespace

namespace SixelEncoder {
std::string encode(const std::vector<std::uint8_t>& colours, int width, int height) {
  // P2 = 1: bits left 0 keep what the screen shows, so the last band's rows below the
  // image leave the text under them alone.
  std::string out = "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  std::array<bool, 16> used{};
  for (std::uint8_t c : colours)
    used[c & 15] = true;
  for (int c = 0; c < 16; ++c)
    if (used[c]) {
      const Rgb rgb = Palette[c];
      out += '#';
      out += std::to_string(c);
      out += ";2;";
      out += std::to_string(percent(rgb.r));
      out += ';';
      out += std::to_string(percent(rgb.g));
      out += ';';
      out += std::to_string(percent(rgb.b));
    }
  std::vector<std::array<std::uint8_t, 16>> bits(static_cast<std::size_t>(width));
  for (int top = 0; top < height; top += 6) {
    std::array<bool, 16> inBand{};
    for (auto& column : bits)
      column.fill(0);
    for (int y = top; y < top + 6 && y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int c = colours[static_cast<std::size_t>(y) * width + x] & 15;
        bits[x][c] |= static_cast<std::uint8_t>(1 << (y - top));
        inBand[c] = true;
      }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[c])
        continue;
      if (!first)
        out += '$';
      first = false;
      out += '#';
      out += std::to_string(c);
      // Runs of the same sixel; what is left empty at the end of the line is not sent.
      int end = width;
      while (end > 0 && bits[end - 1][c] == 0)
        --end;
      for (int x = 0; x < end;) {
        int next = x + 1;
        while (next < end && bits[next][c] == bits[x][c])
          ++next;
        run(out, static_cast<char>('?' + bits[x][c]), next - x);
        x = next;
      }
    }
    if (top + 6 < height)
      out += '-';
  }
  out += "\x1b\\";
  return out;
}
} // namespace SixelEncoder
} // namespace rideo
